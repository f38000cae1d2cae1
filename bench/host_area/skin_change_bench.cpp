// A skin change in an 800 x 600 area window with all bars shown: the old
// faces go, the new ones are read from their folder and placed, the bars take
// the new colour, and the window is painted again before the iteration ends.
// Baseline: the same window painted again with nothing changed. Each
// iteration ends when the window's paint event has come.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>

#include <array>
#include <memory>
#include <string>

#include "host/area/area_skin.h"
#include "host/area/area_window.h"
#include "host/area/built_in_skins.h"
#include "host/area/double_click.h"
#include "host/context/host_context.h"
#include "scene3d/gl/offscreen_context.h"

namespace {

// Counts the paint passes of a window: the paint events of its widgets,
// which Qt delivers together when the window is painted. (The window itself
// gets none where its children cover it.)
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget*& window) : window_(window) {}
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && window_ != nullptr) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->window() == window_) {
                ++paints;
            }
        }
        return false;
    }

private:
    QWidget*& window_;
};

class SkinnedWindow {
public:
    SkinnedWindow() {
        host_.programDir = folder_.path().toStdString() + "/";
        made_ = tesmo::MakeMissingBuiltInSkins(folder_.filePath("skins"));
        tesmo::AreaWindowServices services;
        services.host = &host_;
        services.doubleClicks = &doubleClicks_;
        area_ = std::make_unique<tesmo::AreaWindow>(std::move(services), 2);
        window_ = area_.get();
        qApp->installEventFilter(&painted_);
        area_->setGeometry(20, 20, 800, 600);
        area_->show();
        area_->ShowAllPanels(true);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 500) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    ~SkinnedWindow() { qApp->removeEventFilter(&painted_); }

    bool Ready() const {
        return made_ && area_->Skin().SkinnedCount() == 11 && area_->windowHandle() != nullptr &&
               area_->windowHandle()->isExposed();
    }
    tesmo::AreaWindow& Area() { return *area_; }

    // Asks for a paint of the whole window and runs the event loop until the
    // window has painted; false after two seconds without.
    bool Repaint() {
        const int before = painted_.paints;
        // The bars and their faces, as a skin change leaves them to paint.
        for (QWidget* child : area_->findChildren<QWidget*>()) {
            child->update();
        }
        QElapsedTimer waited;
        waited.start();
        while (painted_.paints == before) {
            if (waited.elapsed() > 2000) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

private:
    QTemporaryDir folder_;
    tesmo::HostContext host_;
    tesmo::DoubleClickDetector doubleClicks_{500, 2, 2};
    QWidget* window_ = nullptr;
    PaintCounter painted_{window_};
    std::unique_ptr<tesmo::AreaWindow> area_;
    bool made_ = false;
};

void BM_RepaintSkinned800x600(benchmark::State& state) {
    SkinnedWindow window;
    if (!window.Ready()) {
        state.SkipWithError("the skins were not made");
        return;
    }
    for (auto _ : state) {
        if (!window.Repaint()) {
            state.SkipWithError("the window did not paint");
            return;
        }
    }
}
BENCHMARK(BM_RepaintSkinned800x600)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SkinChange800x600(benchmark::State& state) {
    SkinnedWindow window;
    if (!window.Ready()) {
        state.SkipWithError("the skins were not made");
        return;
    }
    const std::array<std::string, 3> names = {"skin1", "skin2", "default"};
    std::size_t next = 0;
    for (auto _ : state) {
        window.Area().ChangeSkin(names[next]);
        if (!window.Repaint()) {
            state.SkipWithError("the window did not paint");
            return;
        }
        next = (next + 1) % names.size();
    }
    if (window.Area().Skin().SkinnedCount() != 11) {
        state.SkipWithError("a skin change lost faces");
    }
}
BENCHMARK(BM_SkinChange800x600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tesmo::scene3d::StartSharedGlEarly();  // as the program does
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
