// A thing that stops, answers late, dies in the middle of a notice or exits
// during a switch never freezes the host: whatever the user does next, the
// window draws again at once, and "X" still ends the host in time with its
// settings and views written.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "host/area/demo_mode.h"
#include "host/area/object_tiles_box.h"
#include "platform/endpoint.h"
#include "scene3d/camera.h"
#include "scene3d/gl/scene_view.h"
#include "tests/host_integration/in_process_host.h"

namespace tesmo::testing {
namespace {

// The longest the window may go without drawing after a user's action, and
// the longest "X" may take, whatever a thing does.
constexpr qint64 kDrawsWithinMs = 500;
constexpr qint64 kClosesWithinMs = 5000;

// Counts the paints of one window and everything in it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            if (widget == &window_ || window_.isAncestorOf(widget)) {
                ++paints;
            }
        }
        return false;
    }

private:
    QWidget& window_;
};

enum class Fault { Stopped, AnswersAfterFiveSeconds, DiesInANotice, ExitsDuringSwitch };

struct FaultCase {
    const char* name;
    Fault fault;
    const char* options;  // the faulty thing's command-line options
};

struct ActionCase {
    const char* name;
    std::function<void(InProcessHost&)> act;
};

void ClickTile(InProcessHost& h, int n) {
    QLabel* picture = h.Area().ObjectTiles().TilePicture(n);
    ASSERT_NE(picture, nullptr);
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
}

// One host showing catalogue entry 1, a thing with a fault, with a
// well-behaved entry 2 beside it.
class FaultyHost {
public:
    ~FaultyHost() {
        if (faultyPid_ > 0) {
            ::kill(static_cast<pid_t>(faultyPid_), SIGCONT);
            ::kill(static_cast<pid_t>(faultyPid_), SIGKILL);
            ::waitpid(static_cast<pid_t>(faultyPid_), nullptr, WNOHANG);
        }
    }

    // Shows entry 1 and brings the fault about.
    void ShowFaultyThing(const FaultCase& fault) {
        const std::string model = FourCubeModel(h.programDir);
        h.AddCatalogueThing(1, model, "", fault.options);
        h.AddCatalogueThing(2, model);
        h.control->ReloadCatalogue();
        h.host.settings.DemoChangesObjects = true;
        ClickTile(h, 1);
        for (int waited = 0; waited < 10000 && h.host.objects.ObjectCount() == 0; waited += 20) {
            h.Pump(20);
        }
        ASSERT_EQ(h.host.objects.ObjectCount(), 1);
        h.Pump(100);
        ASSERT_EQ(h.host.objects.ObjectCount(), 1);
        const auto pid = platform::PeerProcessId(h.host.objects.ObjectAt(1)->ThingWindow);
        ASSERT_TRUE(pid.has_value());
        faultyPid_ = *pid;
        ::kill(static_cast<pid_t>(faultyPid_), fault.fault == Fault::Stopped ? SIGSTOP : SIGUSR1);
        h.Pump(20);
    }

    // Milliseconds from the start of the action until the window has drawn
    // after it; -1 when it did not. The camera moves as soon as the action
    // has returned, so that there is something to draw whatever it did.
    qint64 MillisecondsUntilDrawn(const std::function<void(InProcessHost&)>& act) {
        PaintCounter counter(h.Area());
        QElapsedTimer clock;
        clock.start();
        act(h);
        const int before = counter.paints;
        scene3d::Camera& camera = *h.Area().Scene().camera;
        camera.SetPosition(camera.Position() + QVector3D(0.1F, 0.0F, 0.0F));
        while (counter.paints == before && clock.elapsed() < 10 * kDrawsWithinMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return counter.paints > before ? clock.elapsed() : -1;
    }

    InProcessHost h;

private:
    std::int64_t faultyPid_ = 0;
};

TEST(ThingFaults, TheWindowDrawsAtOnceAndXEndsTheHostWhateverTheThingDoes) {
    const FaultCase faults[] = {
        {"thing stopped", Fault::Stopped, ""},
        {"thing answering only after 5 s", Fault::AnswersAfterFiveSeconds, "--answer-after 5000"},
        {"thing dying in the middle of a notice", Fault::DiesInANotice, "--die-on-notice"},
        {"thing exiting during a switch", Fault::ExitsDuringSwitch, "--exit-on-removal"},
    };
    const ActionCase actions[] = {
        {"pointer moves over the view",
         [](InProcessHost& host) {
             scene3d::SceneView& view = host.Area().View();
             const QPoint at = host.ViewPointOf(1, 1);
             QTest::mouseMove(&view, at);
             QTest::mouseMove(&view, at + QPoint(2, 1));
         }},
        {"tile click", [](InProcessHost& host) { ClickTile(host, 2); }},
        {"settings", [](InProcessHost& host) { host.Area().SettingsClicked(); }},
        {"demo object change",
         [](InProcessHost& host) {
             host.Area().Demo().TurnOnQuietly();
             host.Area().Demo().NextObject = 2;
             host.Area().Demo().ObjectTick();
         }},
        {"X", {}},
    };
    for (const FaultCase& fault : faults) {
        for (const ActionCase& action : actions) {
            SCOPED_TRACE(std::string(fault.name) + " x " + action.name);
            FaultyHost faulty;
            InProcessHost& h = faulty.h;
            faulty.ShowFaultyThing(fault);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
            qint64 drawn = 0;
            if (action.act) {
                drawn = faulty.MillisecondsUntilDrawn(action.act);
                EXPECT_GE(drawn, 0) << "the window never drew again";
                EXPECT_LE(drawn, kDrawsWithinMs);
            }
            std::filesystem::remove(h.programDir + "Tesmo.ini");
            std::filesystem::remove(h.programDir + "default.tmv");
            QElapsedTimer clock;
            clock.start();
            h.Area().CloseClicked();
            const qint64 closed = clock.elapsed();
            EXPECT_LE(closed, kClosesWithinMs) << "X took too long";
            std::printf("%-40s %-28s drawn after %4lld ms, closed in %4lld ms\n", fault.name,
                        action.name, static_cast<long long>(drawn), static_cast<long long>(closed));
            EXPECT_TRUE(h.control->ShutDown());
            EXPECT_TRUE(std::filesystem::exists(h.programDir + "Tesmo.ini"));
            EXPECT_TRUE(std::filesystem::exists(h.programDir + "default.tmv"));
        }
    }
}

}  // namespace
}  // namespace tesmo::testing
