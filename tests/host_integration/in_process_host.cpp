/*
 * Runs the host inside the test process, in a folder of its own, and starts small test programs
 * for it to show. The constructor points the environment into that folder before it reads the
 * catalogue and opens the windows; the destructor removes the objects, ends the programs and then
 * drops the control window. A test program is either started directly by StartThing or written as
 * a catalogue entry for the host to start. Either way it writes a log file, and the tests learn
 * from that file what reached it.
 */
#include "tests/host_integration/in_process_host.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include <fstream>
#include <sstream>

#include "host/registry/platform_registry.h"
#include "host/registry/registry_view.h"
#include "host/scene/catalogue/catalogue.h"
#include "host/start/settings_file.h"
#include "platform/endpoint.h"
#include "platform/process.h"
#include "scene3d/camera.h"
#include "scene3d/gl/scene_view.h"
#include "scene3d/node.h"
#include "shared/protocol/endpoint_names.h"
#include "tests/host_program/program_folder.h"

namespace tesmo::testing {

namespace {

// dwData of the test thing's action records.
constexpr std::uint32_t kActionRecord = 0x7E57;

// The search from the end is held to position 0, so it only tests the start: "ready" matches
// "ready now" but not "not ready".
bool Contains(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Reads the file afresh each time, so a later call sees lines added since. A file that does not
// exist yet gives no lines, which StartThing relies on while it waits.
std::vector<std::string> TestThing::LogLines() const {
    std::vector<std::string> lines;
    std::ifstream in(logPath);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Keeps the lines whose first word is 1024 and drops that word: "1024 1034 65536" becomes "1034
// 65536". Other lines, such as "ready", are passed over.
std::vector<std::string> TestThing::Notices() const {
    std::vector<std::string> notices;
    for (const std::string& line : LogLines()) {
        std::istringstream in(line);
        std::string msg, code, lParam;
        in >> msg >> code >> lParam;
        if (msg == "1024") {
            notices.push_back(code + " " + lParam);
        }
    }
    return notices;
}

InProcessHost::InProcessHost(bool firstStartWithRunner, const Preparation& prepare) {
    // A runtime folder of its own, so hosts of tests running side by side
    // never find each other (the test things started here inherit it).
    const QString runtime = folder.path() + "/runtime";
    QDir().mkpath(runtime);
    // The XDG rules require that only the owner can reach the runtime folder.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
    // The catalogue lives in a registry file of its own too.
    const QString config = folder.path() + "/config";
    QDir().mkpath(config);
    ::setenv("XDG_CONFIG_HOME", config.toLocal8Bit().constData(), 1);
    // Ends in a slash, so file names are appended to it directly.
    programDir = folder.path().toStdString() + "/";
    host.programDir = programDir;
    CentreWindowRects(host.settings, 1280, 1024);
    // Set after the centring, which would otherwise overwrite it. Tests compare the area window's
    // place with exactly these numbers.
    host.settings.WindowRects[1] = {100, 100, 400, 300};
    StartFlags flags;
    if (firstStartWithRunner) {
        // The program folder as installed: the runner and the shipped things.
        if (!ProgramFolder::CopyFolder(TESMO_BIN_DIR, folder.path())) {
            ADD_FAILURE() << "the program folder was not copied";
        }
        host.settings.WindowRects[1] = {100, 100, 640, 480};
        flags.FirstStart = true;
    }
    // Runs when the folder and environment are ready but before the catalogue is read, so what it
    // writes is there when the host starts.
    if (prepare) {
        prepare(programDir);
    }
    // As the program starts: with the catalogue as the registry holds it.
    PlatformRegistryStore registry;
    ReadCatalogue(registry, host.catalogue);
    control = std::make_unique<ControlWindow>(host, flags);
    std::string error;
    if (!control->Open(&error)) {
        // GoogleTest's fatal assertions cannot be used in a constructor, so the failure is
        // recorded and the rest of the start is skipped.
        ADD_FAILURE() << error;
        return;
    }
    control->FirstPaint();
    // The result is dropped on purpose: a window not exposed in time does not fail the test here.
    static_cast<void>(QTest::qWaitForWindowExposed(&Area()));
    Pump(50);
}

InProcessHost::~InProcessHost() {
    // Things the host started itself (catalogue entries) end when their
    // objects go. (The host's own shutdown would also end the application.)
    while (host.objects.ObjectCount() > 0) {
        // Takes the last object first, so the numbers of those still to go do not shift.
        host.objects.RemoveObject(host.objects.ObjectCount());
    }
    for (const TestThing& thing : things) {
        ::kill(static_cast<pid_t>(thing.pid), SIGKILL);
        ::waitpid(static_cast<pid_t>(thing.pid), nullptr, 0);
    }
    // Done by hand so that the control window is gone before any member is destroyed.
    control.reset();
}

TestThing InProcessHost::StartThing(const std::string& model, bool hangOnClose) {
    TestThing thing;
    // Title and log file are numbered from the things already started, so the first is "Test Thing
    // 1" with thing1.log. Act finds a thing by this title, so it has to differ within one host.
    thing.title = "Test Thing " + std::to_string(things.size() + 1);
    thing.logPath = programDir + "thing" + std::to_string(things.size() + 1) + ".log";
    std::string commandLine = "\"" TESMO_TEST_THING "\" --title \"" + thing.title +
                              "\" --model \"" + model + "\" --log \"" + thing.logPath + "\"";
    if (hangOnClose) {
        commandLine += " --hang-on-close";
    }
    const auto pid = platform::StartProgram(commandLine, programDir);
    if (!pid) {
        ADD_FAILURE() << "the test thing did not start";
        return thing;
    }
    thing.pid = *pid;
    // The host lives in this process, so it must be served while the thing registers; a plain
    // sleep would hold it up. The condition is always false, so each round lasts its full 20 ms,
    // for at most 500 rounds.
    for (int waited = 0; waited < 10000 && !Contains(thing.LogLines(), "ready"); waited += 20) {
        platform::ServeWhileWaiting([] { return false; }, 0, 20);
    }
    EXPECT_TRUE(Contains(thing.LogLines(), "ready")) << thing.title << " did not register";
    // Kept even if it never became ready, so that the destructor still ends the process.
    things.push_back(thing);
    return thing;
}

// True means that the thing was found and the send brought back a result; false covers both a
// missing thing and a failed send.
bool InProcessHost::Act(const TestThing& thing, const std::string& actions) {
    const auto target = platform::FindEndpoint(protocol::kRunnerWindowClass, thing.title);
    if (!target) {
        return false;
    }
    return platform::SendCopyData(
               *target, 0, kActionRecord,
               QByteArrayView(actions.data(), static_cast<qsizetype>(actions.size())))
        .has_value();
}

void InProcessHost::Pump(int milliseconds) {
    // Runs the Qt event loop meanwhile, so the host's timers and windows go on working.
    QTest::qWait(milliseconds);
}

bool InProcessHost::WaitFor(int milliseconds, const std::function<bool()>& done) {
    // The condition is tested before each pause and once more at the end. Pauses are whole steps
    // of 50, so a limit of 120 can wait 150.
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (done()) {
            return true;
        }
        Pump(50);
    }
    return done();
}

// Objects count from 1, so 0 means none. One that has the id but no parts yet does not count as
// shown.
int InProcessHost::ShownObject(const std::string& catalogueId) {
    for (int n = 1; n <= host.objects.ObjectCount(); ++n) {
        const ObjectRecord* object = host.objects.ObjectAt(n);
        if (object != nullptr && object->CatalogueId == catalogueId && object->PartCount > 0) {
            return n;
        }
    }
    return 0;
}

PartRecord* InProcessHost::PartNamed(int object, const std::string& name) {
    const ObjectRecord* record = host.objects.ObjectAt(object);
    for (int n = 1; record != nullptr && n <= record->PartCount; ++n) {
        PartRecord* part = record->Parts[static_cast<std::size_t>(n)].get();
        if (part != nullptr && part->Name == name) {
            return part;
        }
    }
    return nullptr;
}

// The object and the part must exist. Mapping through the projection divides by w, so x and y run
// from -1 to 1 inside the view, with y pointing up; the widget's y points down, hence the swap of
// sign. In a view of 400 by 300, the point (0.5, 0.5) lands on (300, 75).
QPoint InProcessHost::ViewPointOf(int object, int part) {
    const scene3d::Node* node = host.objects.ObjectAt(object)->Parts[part]->SceneObject;
    scene3d::SceneView& view = Area().View();
    const scene3d::Camera& camera = *view.GetCamera();
    const QVector3D clip =
        camera.ProjectionMatrix(view.size()).map(camera.ViewMatrix().map(node->WorldPosition()));
    return QPoint(static_cast<int>((clip.x() + 1.0F) / 2.0F * static_cast<float>(view.width())),
                  static_cast<int>((1.0F - clip.y()) / 2.0F * static_cast<float>(view.height())));
}

// Starts nothing: the returned thing has its title and log path but no process, and it is not in
// the list the destructor ends. The host sees the entry when it next reads the catalogue.
TestThing InProcessHost::AddCatalogueThing(int n, const std::string& model,
                                           const std::string& picture,
                                           const std::string& extraOptions) {
    TestThing thing;
    thing.title = "Entry " + std::to_string(n);
    thing.logPath = programDir + "entry" + std::to_string(n) + ".log";
    // Bars separate the fields, so no value may contain one. Entry 2 begins "Toy 2|", then the
    // program, then "|id:toy2|clpar:".
    std::string text = "Toy " + std::to_string(n) + "|" TESMO_TEST_THING "|id:" + CatalogueId(n) +
                       "|clpar:--title \"" + thing.title + "\" --model \"" + model + "\" --log \"" +
                       thing.logPath + "\"" + (extraOptions.empty() ? "" : " " + extraOptions) +
                       "|dir:" + programDir;
    if (!picture.empty()) {
        text += "|pic:" + picture;
    }
    PlatformRegistryStore registry;
    std::unique_ptr<RegistryKeyView> key = registry.OpenKey(kRegistryKeyPath, true);
    char name[8];
    // Entry 1 is stored under the name "01", and the same number gives the same name again.
    std::snprintf(name, sizeof name, "%02d", n);
    if (!key || !key->WriteString(name, text)) {
        ADD_FAILURE() << "the catalogue entry was not written";
    }
    return thing;
}

std::string InProcessHost::CatalogueId(int n) {
    return "toy" + std::to_string(n);
}

std::string FourCubeModel(const std::string& folder) {
    const std::string path = folder + "/four_cubes.gkv";
    std::ofstream out(path, std::ios::binary);
    const char* names[] = {"a", "b", "c", "d"};
    // The centres are -4.5, -1.5, 1.5 and 4.5, a row centred on the origin.
    for (int i = 0; i < 4; ++i) {
        out << "[ob cube]\r\nOName " << names[i] << "\r\nName " << names[i] << "\r\nPos "
            << (i * 3 - 4.5) << ",0,0\r\nSize 2,2,2\r\n";
    }
    // The stream closes on return, so the file is complete before the caller uses the path.
    return path;
}

}  // namespace tesmo::testing
