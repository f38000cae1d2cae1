// The host with the real thing runner through the turns of its life that no
// single click shows: the runner dies under it, a saved view meets the first
// start, and a user clicks tiles faster than objects can start. Each time the
// window ends up with one set of objects, the one last asked for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <signal.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/area/demo_mode.h"
#include "host/area/object_tiles_box.h"
#include "host/registry/platform_registry.h"
#include "host/registry/registry_view.h"
#include "platform/endpoint.h"
#include "scene3d/node.h"
#include "tests/host_integration/in_process_host.h"

namespace tesmo::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Whether process pid runs (a zombie no longer does).
bool Running(std::int64_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string ignored, state;
    stat >> ignored >> ignored >> state;
    return stat && state != "Z";
}

// Ends every program still running from a program folder once the test is
// over: the runners the host started are not children of the test.
class LeftoverPrograms {
public:
    LeftoverPrograms() = default;
    LeftoverPrograms(const LeftoverPrograms&) = delete;
    LeftoverPrograms& operator=(const LeftoverPrograms&) = delete;
    ~LeftoverPrograms() {
        if (folder.empty()) {
            return;
        }
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const int pid = entry.toInt(&number);
            // Also when the folder has been removed: the link then ends in
            // " (deleted)".
            if (number && QFile::symLinkTarget("/proc/" + entry + "/exe")
                              .startsWith(QString::fromStdString(folder))) {
                ::kill(pid, SIGKILL);
            }
        }
    }
    std::string folder;
};

int ObjectsWithParts(InProcessHost& h) {
    int count = 0;
    for (int n = 1; n <= h.host.objects.ObjectCount(); ++n) {
        const ObjectRecord* object = h.host.objects.ObjectAt(n);
        count += object != nullptr && object->PartCount > 0 ? 1 : 0;
    }
    return count;
}

// One line per object: its catalogue id, parts and area; for failure messages.
std::string DescribeObjects(InProcessHost& h) {
    std::string text;
    for (int n = 1; n <= h.host.objects.ObjectCount(); ++n) {
        const ObjectRecord* object = h.host.objects.ObjectAt(n);
        text += "object " + std::to_string(n) + ": '" + object->CatalogueId + "', " +
                std::to_string(object->PartCount) + " parts, area " +
                std::to_string(object->AreaIndex) + "\n";
    }
    return text.empty() ? "no objects\n" : text;
}

void ClickTile(InProcessHost& h, int n) {
    QLabel* picture = h.Area().ObjectTiles().TilePicture(n);
    ASSERT_NE(picture, nullptr) << "tile " << n;
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
}

// The first start with the runner has shown the calculator.
void WaitForTheCalculator(InProcessHost& h) {
    ASSERT_TRUE(h.WaitFor(
        20000, [&h] { return h.ShownObject("CALC-T1") != 0 && !h.control->SceneChanging(); }))
        << "the first start shows the calculator\n"
        << DescribeObjects(h);
}

struct RunnerEnd {
    const char* name;
    int signal;
};

TEST(HostLifecycle, TheHostOutlivesItsRunnerAndATileStartsANewOne) {
    const RunnerEnd ends[] = {
        {"runner told to terminate", SIGTERM},
        {"runner killed", SIGKILL},
    };
    for (const RunnerEnd& end : ends) {
        SCOPED_TRACE(end.name);
        LeftoverPrograms leftovers;
        InProcessHost h(true);
        leftovers.folder = h.programDir;
        WaitForTheCalculator(h);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        const ObjectRecord& calculator = *h.host.objects.ObjectAt(h.ShownObject("CALC-T1"));
        const std::optional<std::int64_t> runner = platform::PeerProcessId(calculator.ThingWindow);
        ASSERT_TRUE(runner.has_value());

        ASSERT_EQ(::kill(static_cast<pid_t>(*runner), end.signal), 0);
        // Typed at once: the key goes to a thing that is ending or gone.
        QTest::keyClick(&h.Area(), '7');
        EXPECT_TRUE(h.WaitFor(5000, [&h] { return h.host.objects.ObjectCount() == 0; }))
            << "the runner's objects go with it\n"
            << DescribeObjects(h);
        EXPECT_FALSE(Running(*runner));
        // With nothing shown, a key reaches no thing.
        QTest::keyClick(&h.Area(), '8');
        h.Pump(100);

        ClickTile(h, 1);
        ASSERT_TRUE(h.WaitFor(
            20000, [&h] { return h.ShownObject("CALC-T1") != 0 && !h.control->SceneChanging(); }))
            << "a tile click starts a runner again\n"
            << DescribeObjects(h);
        EXPECT_EQ(h.host.objects.ObjectCount(), 1) << DescribeObjects(h);
        const std::optional<std::int64_t> again =
            platform::PeerProcessId(h.host.objects.ObjectAt(h.ShownObject("CALC-T1"))->ThingWindow);
        ASSERT_TRUE(again.has_value());
        EXPECT_NE(*again, *runner);
        EXPECT_TRUE(Running(*again));
    }
}

// The catalogue entries as the runner enters them on its first start.
void EnterShippedThings(const std::string& programDir) {
    PlatformRegistryStore registry;
    std::unique_ptr<RegistryKeyView> key = registry.OpenKey(kRegistryKeyPath, true);
    ASSERT_TRUE(key);
    const std::array<std::array<std::string, 3>, 4> things = {{
        {"CALC-T1", "Calculator", "calcT1"},
        {"CLOCK-T1", "Clock", "clockT1"},
        {"CALEND-T1", "Calendar", "calendT1"},
        {"COMPUTER-T1", "Computer", "compT1"},
    }};
    for (const auto& [id, name, file] : things) {
        ASSERT_TRUE(key->WriteString(id, "name:" + name + "|id:" + id + "|run:tesob|clpar:" + file +
                                             ".gkv|pic:" + file + ".bmp|dir:" + programDir));
    }
}

struct CrowdedStart {
    const char* name;
    bool savedView;
    // The saved view's entry is in the catalogue at the first paint, so the
    // view starts its object before the first start shows its own.
    bool shippedThingsListed;
};

TEST(HostLifecycle, AFirstStartShowsOneSetOfObjectsInTheFirstWindow) {
    const CrowdedStart starts[] = {
        {"no saved view", false, false},
        {"a saved view of the clock, the catalogue empty", true, false},
        {"a saved view of the clock, the shipped things already listed", true, true},
    };
    for (const CrowdedStart& start : starts) {
        SCOPED_TRACE(start.name);
        LeftoverPrograms leftovers;
        InProcessHost h(true, [&start](const std::string& programDir) {
            if (start.savedView) {
                std::ofstream(programDir + "default.tmv", std::ios::binary)
                    << "<tesmo name=\"CLOCK-T1\" id=\"0000000001\" \r\n"
                       " pos=\"1.00000,0.00000,0.00000\" ang=\"0.00000,0.00000,0.00000\""
                       " scl=\"1.00000,1.00000,1.00000\">\r\n"
                       "<tesmo name=\"CAMERA\"\r\n pos=\"15.00000,20.00000,10.00000\">\r\n";
            }
            if (start.shippedThingsListed) {
                EnterShippedThings(programDir);
            }
        });
        leftovers.folder = h.programDir;
        // The first start has run once the demo is on and no change runs;
        // whatever arrives late has a while longer to show up.
        ASSERT_TRUE(h.WaitFor(30000, [&h] {
            return h.Area().Demo().On() && !h.control->SceneChanging() && ObjectsWithParts(h) > 0;
        })) << DescribeObjects(h);
        h.Pump(2000);

        if (start.savedView && start.shippedThingsListed) {
            // The clock, the runner's own first thing, the calculator.
            EXPECT_GE(h.control->Commands().ModelsAnswered(), 3)
                << "the saved view started its object";
        }
        EXPECT_EQ(ObjectsWithParts(h), 1) << DescribeObjects(h);
        EXPECT_NE(h.ShownObject("CALC-T1"), 0) << "the first start shows catalogue entry 1\n"
                                               << DescribeObjects(h);
        EXPECT_EQ(h.control->AreaCount(), 1);
        const scene3d::Node* shown = h.Area().Scene().objects;
        for (int n = 1; n <= h.host.objects.ObjectCount(); ++n) {
            const ObjectRecord& object = *h.host.objects.ObjectAt(n);
            EXPECT_EQ(object.AreaIndex, 1) << DescribeObjects(h);
            ASSERT_NE(object.Root, nullptr);
            EXPECT_EQ(object.Root->Parent(), shown) << "object " << n << " is in the first window";
        }
        EXPECT_EQ(shown->ChildCount(), h.host.objects.ObjectCount())
            << "one scene object per object, none left behind";
    }
}

// Counts the clicks (releases) that reach a set of widgets, and notes a
// number as the last of them arrives.
class ClicksReceived : public QObject {
public:
    ClicksReceived(std::set<QObject*> targets, std::function<int()> note)
        : targets_(std::move(targets)), note_(std::move(note)) {
        qApp->installEventFilter(this);
    }
    ~ClicksReceived() override { qApp->removeEventFilter(this); }
    int clicks = 0;
    int modelsAtLastClick = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && targets_.count(watched) != 0) {
            ++clicks;
            modelsAtLastClick = note_();
        }
        return false;
    }

private:
    std::set<QObject*> targets_;
    std::function<int()> note_;
};

struct ClickPace {
    const char* name;
    int millisecondsApart;
};

TEST(HostLifecycle, SevenQuickTileClicksShowTheLastObjectOnce) {
    const ClickPace paces[] = {
        {"a click every 200 ms", 200},
        // Faster than any switch: they pile up behind the first one.
        {"all seven at once", 0},
    };
    for (const ClickPace& pace : paces) {
        SCOPED_TRACE(pace.name);
        LeftoverPrograms leftovers;
        InProcessHost h(true);
        leftovers.folder = h.programDir;
        WaitForTheCalculator(h);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(h.Area().ObjectTiles().TileCount(), 4);
        const std::string last = h.host.catalogue.EntryAt(3)->Id;

        // The clicks come from the display while the host may be busy with
        // an earlier one: they are queued for the host's thread at the times
        // a user makes them, and reach the tiles whenever it takes events.
        const int order[] = {1, 2, 3, 4, 1, 2, 3};
        std::vector<std::pair<QLabel*, QMouseEvent*>> clicks;
        std::set<QObject*> tiles;
        for (const int n : order) {
            QLabel* picture = h.Area().ObjectTiles().TilePicture(n);
            ASSERT_NE(picture, nullptr);
            tiles.insert(picture);
            const QPointF at = picture->rect().center();
            const QPointF global = picture->mapToGlobal(at);
            clicks.emplace_back(picture, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                         Qt::LeftButton, Qt::LeftButton, {}));
            clicks.emplace_back(picture, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                         Qt::LeftButton, Qt::NoButton, {}));
        }
        const int modelsBefore = h.control->Commands().ModelsAnswered();
        ClicksReceived received(tiles, [&h] { return h.control->Commands().ModelsAnswered(); });
        Clock::time_point lastClick;
        std::thread user([&clicks, &lastClick, apart = pace.millisecondsApart] {
            const Clock::time_point start = Clock::now();
            for (std::size_t i = 0; i < clicks.size(); i += 2) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(apart * (i / 2)));
                lastClick = Clock::now();
                QCoreApplication::postEvent(clicks[i].first, clicks[i].second);
                QCoreApplication::postEvent(clicks[i + 1].first, clicks[i + 1].second);
            }
        });

        // Shown, once the last click has reached its tile: entry 3's object
        // alone, with no change running, from the last object loaded on (a
        // switch to the object already shown loads it again).
        bool shown = false;
        Clock::time_point shownAt;
        int modelsSeen = 0;
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < 30000 &&
               !(shown && Clock::now() - shownAt > std::chrono::seconds(2))) {
            h.Pump(5);
            if (received.clicks < static_cast<int>(std::size(order))) {
                continue;
            }
            const int models = h.control->Commands().ModelsAnswered();
            const bool shownNow = !h.control->SceneChanging() &&
                                  h.host.objects.ObjectCount() == 1 && h.ShownObject(last) == 1 &&
                                  models == modelsSeen;
            if (shownNow && !shown) {
                shownAt = Clock::now();
            }
            shown = shownNow;
            modelsSeen = models;
        }
        user.join();
        ASSERT_EQ(received.clicks, static_cast<int>(std::size(order)));
        ASSERT_TRUE(shown) << "entry 3's object alone is shown\n" << DescribeObjects(h);
        const int loaded = h.control->Commands().ModelsAnswered() - modelsBefore;
        const int loadedAfter = h.control->Commands().ModelsAnswered() - received.modelsAtLastClick;
        std::printf(
            "seven tile clicks, %s: entry 3 shown %lld ms after the last click; "
            "%d objects loaded in all, %d after the last click\n",
            pace.name,
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(shownAt - lastClick).count()),
            loaded, loadedAfter);
        EXPECT_EQ(h.host.objects.ObjectCount(), 1) << DescribeObjects(h);
        EXPECT_EQ(h.Area().Scene().objects->ChildCount(), 1) << "one scene object";
        EXPECT_EQ(h.host.objects.ObjectAt(1)->Root->Parent(), h.Area().Scene().objects);
        // Of the clicks that piled up behind a running switch only the
        // latest runs: after the last click, the host loads at most the
        // object of the switch it was running then, and the latest.
        EXPECT_LE(loadedAfter, 2);
    }
}

}  // namespace
}  // namespace tesmo::testing
