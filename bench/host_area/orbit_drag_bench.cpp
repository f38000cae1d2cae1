// Turning the camera with a right drag over a 300-part model in an 800 × 600
// area window: every mouse move goes the way a real one goes (the window's
// event filter, the camera, the view's repaint) and waits for its frame.
// Baseline: the same window drawing the same scene anew without any input;
// and one part of the model moving, which draws only around that part.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <memory>

#include "host/area/area_window.h"
#include "host/area/double_click.h"
#include "host/context/host_context.h"
#include "host/scene/model/model_loader.h"
#include "scene3d/gl/offscreen_context.h"
#include "scene3d/gl/scene_view.h"

namespace {

constexpr int kParts = 300;
// 150 keys with a label on each, spread like a thing's keypad.
constexpr const char* kModel = TESMO_SOURCE_DIR "/docs/sample/keypad_300.gkv";

// One area window at 800 × 600 with the model loaded, shown and painted.
class DragWindow {
public:
    DragWindow() {
        tesmo::AreaWindowServices services;
        services.host = &host_;
        services.doubleClicks = &doubleClicks_;
        area_ = std::make_unique<tesmo::AreaWindow>(std::move(services), 2);
        object_.Root = area_->Scene().objects->Create<tesmo::scene3d::DummyCube>("");
        tesmo::ModelLoadContext context =
            tesmo::HostModelLoadContext(host_, &object_, area_->Scene().objects);
        loaded_ = tesmo::LoadModel(context, kModel, nullptr).Ok() && object_.PartCount == kParts;
        QObject::connect(&area_->View(), &tesmo::scene3d::SceneView::FramePainted,
                         [this] { ++framesPainted_; });
        area_->setGeometry(20, 20, 800, 600);
        area_->show();
        WaitForFrame(5000);
    }

    bool Loaded() const { return loaded_; }
    tesmo::scene3d::SceneView& View() { return area_->View(); }

    // A part of the model, moved by the one-part case.
    tesmo::scene3d::Node* SomePart() const {
        const int count = object_.Root->ChildCount();
        return count > 0 ? object_.Root->Child(count / 2) : nullptr;
    }

    // Runs the event loop until the view has handed one more frame to the window system.
    bool WaitForFrame(int timeoutMs = 2000) {
        const auto before = framesPainted_;
        QElapsedTimer waited;
        waited.start();
        while (framesPainted_ == before) {
            if (waited.elapsed() > timeoutMs) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QWidget& view = View();
        QMouseEvent event(type, at, view.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }

private:
    tesmo::HostContext host_;
    tesmo::DoubleClickDetector doubleClicks_{500, 2, 2};
    tesmo::ObjectRecord object_;
    std::unique_ptr<tesmo::AreaWindow> area_;
    bool loaded_ = false;
    uint64_t framesPainted_ = 0;
};

void BM_OrbitDrag800x600Over300Parts(benchmark::State& state) {
    DragWindow window;
    if (!window.Loaded()) {
        state.SkipWithError("the model did not load");
        return;
    }
    const QPoint start(400, 300);
    window.Send(QEvent::MouseButtonPress, start, Qt::RightButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so the model stays in view however long it runs.
        const int dx = (step++ / 50) % 2 == 0 ? 4 : -4;
        window.Send(QEvent::MouseMove, start + QPoint(dx * (step % 50), 0), Qt::RightButton);
        if (!window.WaitForFrame()) {
            state.SkipWithError("a move painted no frame");
            break;
        }
    }
    window.Send(QEvent::MouseButtonRelease, start, Qt::NoButton);
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OrbitDrag800x600Over300Parts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepaintStill800x600Over300Parts(benchmark::State& state) {
    DragWindow window;
    if (!window.Loaded()) {
        state.SkipWithError("the model did not load");
        return;
    }
    for (auto _ : state) {
        // Same settings again: the whole view is drawn anew.
        window.View().SetSettings(window.View().Settings());
        if (!window.WaitForFrame()) {
            state.SkipWithError("no frame painted");
            break;
        }
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RepaintStill800x600Over300Parts)->Unit(benchmark::kMillisecond)->UseRealTime();

// A thing moving one key (a press): only the pixels it covered and covers are drawn.
void BM_OnePartMoves800x600Over300Parts(benchmark::State& state) {
    DragWindow window;
    if (!window.Loaded() || window.SomePart() == nullptr) {
        state.SkipWithError("the model did not load");
        return;
    }
    tesmo::scene3d::Node& part = *window.SomePart();
    const QVector3D rest = part.Position();
    int step = 0;
    for (auto _ : state) {
        part.SetPosition(rest + QVector3D(0, 0, (step++ % 2) ? 0.0f : -0.2f));
        if (!window.WaitForFrame()) {
            state.SkipWithError("a move painted no frame");
            break;
        }
    }
    state.counters["pixels_drawn"] = static_cast<double>(window.View().LastFramePixels());
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OnePartMoves800x600Over300Parts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tesmo::scene3d::StartSharedGlEarly();  // as the program does
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
