// Turning the camera with a right drag over a 300-part model in an 800 × 600
// area window: every mouse move goes the way a real one goes (the window's
// event filter, the camera, the view's repaint) and waits for its frame.
// Baseline: the same window drawing the same scene anew without any input;
// and one part of the model moving, which draws only around that part.
// The same drag once more with the model owned by a thing process, running
// and stopped: every move over a key is a notice, which the host must not
// wait for when the thing is stopped.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/host_area/thing_process.h"

#include "host/area/area_window.h"
#include "host/area/double_click.h"
#include "host/context/host_context.h"
#include "host/protocol/thing_notices.h"
#include "host/scene/model/model_loader.h"
#include "platform/window_messages.h"
#include "scene3d/gl/offscreen_context.h"
#include "scene3d/gl/scene_view.h"
#include "shared/protocol/message_codes.h"

namespace {

constexpr int kParts = 300;
// 150 keys with a label on each, spread like a thing's keypad.
constexpr const char* kModel = TESMO_SOURCE_DIR "/docs/sample/keypad_300.gkv";

// Who the model belongs to.
enum class Owner {
    // Nobody: the window finds no part under the pointer and tells no one.
    Nobody,
    // An object of the host's table, so that a part under the pointer is
    // found and its thing told through a real ThingNotices, as the control
    // window wires it.
    Thing,
};

// One area window at 800 × 600 with the model loaded, shown and painted.
class DragWindow {
public:
    explicit DragWindow(Owner owner = Owner::Nobody) {
        tesmo::AreaWindowServices services;
        services.host = &host_;
        services.doubleClicks = &doubleClicks_;
        area_ = std::make_unique<tesmo::AreaWindow>(std::move(services), 2);
        if (owner == Owner::Thing) {
            object_ = host_.objects.AddObject();
            object_->AreaIndex = area_->AreaIndex();
            host_.objects.Hooks().sendNotice = [this](std::int32_t window, std::int32_t code,
                                                      std::int32_t lParam,
                                                      const tesmo::NoticeBlockWriter& writeBlock) {
                ++noticesSent_;
                lastNoticeAnswered_ = notices_.Send(window, code, lParam, writeBlock);
            };
        }
        object_->Root = area_->Scene().objects->Create<tesmo::scene3d::DummyCube>("");
        tesmo::ModelLoadContext context =
            tesmo::HostModelLoadContext(host_, object_, area_->Scene().objects);
        loaded_ = tesmo::LoadModel(context, kModel, nullptr).Ok() && object_->PartCount == kParts;
        QObject::connect(&area_->View(), &tesmo::scene3d::SceneView::FramePainted,
                         [this] { ++framesPainted_; });
        area_->setGeometry(20, 20, 800, 600);
        area_->show();
        WaitForFrame(5000);
    }

    ~DragWindow() {
        host_.objects.Hooks() = tesmo::TableHooks{};
        host_.objects.Clear();
    }

    bool Loaded() const { return loaded_; }

    // Hands the model to the thing behind window (Owner::Thing only).
    void GiveToThing(std::int32_t window) { object_->ThingWindow = window; }
    // Notices sent to the model's thing so far, and whether the last one was answered.
    std::uint64_t NoticesSent() const { return noticesSent_; }
    bool LastNoticeAnswered() const { return lastNoticeAnswered_; }
    bool ThingUnresponsive() const { return notices_.Unresponsive(object_->ThingWindow); }
    tesmo::scene3d::SceneView& View() { return area_->View(); }

    // A part of the model, moved by the one-part case.
    tesmo::scene3d::Node* SomePart() const {
        const int count = object_->Root->ChildCount();
        return count > 0 ? object_->Root->Child(count / 2) : nullptr;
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
    tesmo::ThingNotices notices_{host_.objects};
    tesmo::DoubleClickDetector doubleClicks_{500, 2, 2};
    tesmo::ObjectRecord looseObject_;
    tesmo::ObjectRecord* object_ = &looseObject_;
    std::unique_ptr<tesmo::AreaWindow> area_;
    bool loaded_ = false;
    uint64_t framesPainted_ = 0;
    std::uint64_t noticesSent_ = 0;
    bool lastNoticeAnswered_ = false;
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

// The orbit drag again, with the keypad belonging to a test thing: each move
// over a key sends it a PartHovered notice. stopped:0, the thing answers each
// (it writes every notice to its log first): what a notice costs a frame.
// stopped:1, the thing is stopped (SIGSTOP): the host gives up on the first
// notice after the silence bound and drops the rest without waiting, so the
// frames should cost what the plain drag's do.
void BM_OrbitDragOverThing800x600Over300Parts(benchmark::State& state) {
#ifndef TESMO_TEST_THING
    state.SkipWithError("built without the test thing");
#else
    const bool stopped = state.range(0) != 0;
    tesmo::bench::ThingProcess thing;
    std::string error;
    if (!thing.Start(TESMO_TEST_THING, "Area Bench Thing", std::getenv("XDG_RUNTIME_DIR"),
                     &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    DragWindow window(Owner::Thing);
    if (!window.Loaded()) {
        state.SkipWithError("the model did not load");
        return;
    }
    window.GiveToThing(thing.Window());
    // While the thing still runs, a hover over a key must reach it, or the
    // case below would measure a drag that tells no one.
    const QPoint start(400, 300);
    window.Send(QEvent::MouseMove, start, Qt::NoButton);
    // The thing logs each message as "MSG WPARAM LPARAM".
    const std::string hovered =
        std::to_string(tesmo::platform::kWmUser) + " " +
        std::to_string(tesmo::protocol::CodeValue(tesmo::protocol::HostNotice::PartHovered)) + " ";
    if (window.NoticesSent() == 0 || !window.LastNoticeAnswered() ||
        !thing.LogHasLineStarting(hovered)) {
        state.SkipWithError("a hover over the keypad did not reach the thing");
        return;
    }
    if (stopped && !thing.Stop(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Press and first move, outside the timed loop: the first notice to a
    // stopped thing waits out the silence bound (250 ms) once; from then on
    // the thing is unresponsive and its notices are dropped at once.
    QElapsedTimer firstMove;
    firstMove.start();
    window.Send(QEvent::MouseButtonPress, start, Qt::RightButton);
    window.Send(QEvent::MouseMove, start + QPoint(4, 0), Qt::RightButton);
    if (!window.WaitForFrame()) {
        state.SkipWithError("the first move painted no frame");
        return;
    }
    if (window.ThingUnresponsive() != stopped) {
        state.SkipWithError(stopped ? "the stopped thing was not given up on"
                                    : "the running thing was given up on");
        return;
    }
    const double firstMoveMs = static_cast<double>(firstMove.elapsed());
    const std::uint64_t noticesBefore = window.NoticesSent();
    int step = 1;
    for (auto _ : state) {
        const int dx = (step++ / 50) % 2 == 0 ? 4 : -4;
        window.Send(QEvent::MouseMove, start + QPoint(dx * (step % 50), 0), Qt::RightButton);
        if (!window.WaitForFrame()) {
            state.SkipWithError("a move painted no frame");
            break;
        }
    }
    const std::uint64_t notices = window.NoticesSent() - noticesBefore;
    window.Send(QEvent::MouseButtonRelease, start, Qt::NoButton);
    if (notices == 0) {
        state.SkipWithError("no move of the drag was over a key");
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["first_move_ms"] = firstMoveMs;
    state.counters["notices_per_frame"] =
        static_cast<double>(notices) / static_cast<double>(state.iterations());
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
#endif
}
BENCHMARK(BM_OrbitDragOverThing800x600Over300Parts)
    ->ArgName("stopped")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The thing cases open endpoints and start a thing: both meet in a
    // runtime folder of this run's own (mkdtemp makes it 0700).
    std::string runtimeTemplate =
        std::filesystem::temp_directory_path() / "tesmo-area-bench-XXXXXX";
    if (::mkdtemp(runtimeTemplate.data()) == nullptr) {
        return 1;
    }
    ::setenv("XDG_RUNTIME_DIR", runtimeTemplate.c_str(), 1);
    QApplication app(argc, argv);
    tesmo::scene3d::StartSharedGlEarly();  // as the program does
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(runtimeTemplate, ignored);
    return 0;
}
