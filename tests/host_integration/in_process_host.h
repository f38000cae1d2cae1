#pragma once
// A host running inside the test process, with its real control window and
// area windows, and test things running as programs of their own that talk
// to it over the endpoint layer.

#include <QApplication>
#include <QPoint>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/context/host_context.h"
#include "host/control/control_window.h"

namespace tesmo::testing {

// One test thing program and what it logged.
struct TestThing {
    std::string title;
    std::string logPath;
    std::int64_t pid = 0;
    // Every line of its log so far.
    std::vector<std::string> LogLines() const;
    // The requests it received with wParam code, as "code lParam" texts.
    std::vector<std::string> Notices() const;
};

class InProcessHost {
public:
    // What a test puts in place before the host's first paint: files in the
    // program folder (a saved view), catalogue entries. Called with the
    // program folder, ending in "/", once the environment is the host's.
    using Preparation = std::function<void(const std::string& programDir)>;

    // With firstStartWithRunner the program folder holds the runner and the
    // shipped things, and the host starts as on a first start: it starts
    // the runner and shows catalogue entry 1 with the demo on.
    explicit InProcessHost(bool firstStartWithRunner = false, const Preparation& prepare = {});
    ~InProcessHost();

    // Starts a test thing with this model and waits until it is registered
    // and its model loaded (serving the host meanwhile).
    TestThing StartThing(const std::string& model, bool hangOnClose = false);
    // Hands the thing actions (see the test thing's help) and waits for them.
    bool Act(const TestThing& thing, const std::string& actions);
    // Writes catalogue entry n (value name "0n", id CatalogueId(n)) that
    // starts a test thing titled "Entry n" with the model; picture names its
    // tile picture in the program folder.
    // extraOptions go on its command line after the others.
    TestThing AddCatalogueThing(int n, const std::string& model, const std::string& picture = "",
                                const std::string& extraOptions = "");
    static std::string CatalogueId(int n);
    // Lets the event loop run for a while (the host's timers, repaints).
    void Pump(int milliseconds);
    // Serves the host until done() holds, at most `milliseconds`; whether it held.
    bool WaitFor(int milliseconds, const std::function<bool()>& done);
    // The number of the object started from catalogue entry catalogueId once
    // its model is in (it has parts); 0 while there is none.
    int ShownObject(const std::string& catalogueId);
    // The part of that name of object n; null when there is none.
    PartRecord* PartNamed(int object, const std::string& name);

    AreaWindow& Area() { return *control->Area(1); }
    // Where a part's scene object is drawn, in the view's coordinates.
    QPoint ViewPointOf(int object, int part);

    QTemporaryDir folder;
    std::string programDir;
    HostContext host;
    std::unique_ptr<ControlWindow> control;
    std::vector<TestThing> things;
};

// A model of four plain cubes side by side named a, b, c, d.
std::string FourCubeModel(const std::string& folder);

}  // namespace tesmo::testing
