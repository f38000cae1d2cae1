// Tesmo as a user gets it: installed by `cmake --install` into a prefix made
// read-only afterwards, and unpacked from its Debian package. The installed
// tesmo makes a first start with the installed runner and data, computes
// with the calculator, closes, and starts again where it was; it writes only
// into the user's configuration folder, never under the prefix.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/endpoint.h"
#include "platform/window_messages.h"
#include "shared/protocol/endpoint_names.h"
#include "tests/host_desktop/virtual_display.h"

// Installs or unpacks the built program into a scratch folder and drives it from outside as a
// separate process. Each test sets prefix_ and then calls FirstStartComputeCloseAndStartAgain,
// which starts the host on a virtual display, clicks and types through XDisplay, closes it by a
// message and starts it again. What happens is judged from the host's error log, /proc, the
// window's pixels and the files in the config folder. A snapshot of the prefix, taken before the
// first start, is compared after each close. StartHost and HostEnded share host_ and hostStatus_,
// on which the waits and TearDown rely.
extern char** environ;

namespace tesmo {
namespace {

using Clock = std::chrono::steady_clock;

// A missing file reads as empty, so a log or settings file can be polled before it exists.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

void Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Runs a program to its end, at most timeoutMs; its exit code (-1 when it
// did not finish) and its output.
struct Outcome {
    // A program that crashes or never starts also keeps -1, since only a normal exit sets the
    // code.
    int code = -1;
    std::string output;
};
// Error output is merged into the normal output, so a failure message shows both in one text.
Outcome RunProgram(const QString& program, const QStringList& arguments, int timeoutMs = 240000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Outcome run;
    if (process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit) {
        run.code = process.exitCode();
    } else {
        // The killed program is given time to end so that what it printed until then can still be
        // read.
        process.kill();
        process.waitForFinished(5000);
    }
    run.output = process.readAll().toStdString();
    return run;
}

// Every file and folder under root with what a write would change.
using TreeState = std::map<std::string, std::string>;
// Sizes, times and permissions are compared, not contents. Since the paths are the keys, an added
// or a removed file makes two states differ too. The Hidden and System filters bring in dot files
// and broken links.
TreeState StateOf(const QString& root) {
    TreeState state;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        state[info.filePath().toStdString()] =
            std::to_string(info.size()) + " " +
            std::to_string(info.lastModified().toMSecsSinceEpoch()) + " " +
            std::to_string(static_cast<int>(info.permissions()));
    }
    return state;
}

// The X side: the area window, what it shows, and input sent to it.
class XDisplay {
public:
    // The null name takes the display from DISPLAY, so that variable must be set before an
    // XDisplay is made. A failed connection is still an object and not null, which is why Ok()
    // asks for its error state; screen_ then stays null.
    XDisplay() : x_(xcb_connect(nullptr, nullptr)) {
        if (Ok()) {
            screen_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        }
    }
    ~XDisplay() { xcb_disconnect(x_); }
    bool Ok() const { return xcb_connection_has_error(x_) == 0; }

    // The mapped top-level window titled title, 0 when none.
    xcb_window_t WindowTitled(const std::string& title) {
        // Only direct children of the root are searched. A window manager that wraps windows in
        // frames would move the title one level deeper, out of reach of this search.
        auto tree = Reply(xcb_query_tree_reply(x_, xcb_query_tree(x_, screen_->root), nullptr));
        if (!tree) {
            return 0;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            auto attributes = Reply(xcb_get_window_attributes_reply(
                x_, xcb_get_window_attributes(x_, children[i]), nullptr));
            // A window can vanish between the two requests; its reply is then null and it is
            // passed over.
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                Property(children[i], XCB_ATOM_WM_NAME) == title) {
                return children[i];
            }
        }
        return 0;
    }
    // The window's frame as left, top, width, height.
    std::vector<int> Frame(xcb_window_t window) {
        // X gives the position relative to the parent, which for a window found by WindowTitled is
        // the root, so these are screen coordinates.
        auto geometry = Reply(xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window), nullptr));
        if (!geometry) {
            return {};
        }
        return {geometry->x, geometry->y, geometry->width, geometry->height};
    }
    // A text property; WM_CLASS comes as "instance\0class\0".
    std::string Property(xcb_window_t window, xcb_atom_t property) {
        // The length is counted in units of four bytes, so 256 reads up to 1024 bytes. The value
        // has no closing zero of its own, hence the explicit length below.
        auto reply = Reply(xcb_get_property_reply(
            x_, xcb_get_property(x_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr));
        if (!reply) {
            return {};
        }
        return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }
    // A digest of the window's pixels in the rectangle.
    QByteArray Picture(xcb_window_t window, int left, int top, int width, int height) {
        // The mask asks for all colour planes. The server refuses a rectangle that is not fully on
        // the screen, and the result is then an empty array.
        auto image = Reply(xcb_get_image_reply(
            x_,
            xcb_get_image(x_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(left),
                          static_cast<std::int16_t>(top), static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), ~0u),
            nullptr));
        if (!image) {
            return {};
        }
        return QCryptographicHash::hash(
            QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(image.get())),
                       xcb_get_image_data_length(image.get())),
            QCryptographicHash::Sha1);
    }
    // A left click at a point of the window.
    void Click(xcb_window_t window, int x, int y) {
        for (const std::uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
            xcb_button_press_event_t event{};
            event.response_type = type;
            event.detail = 1;
            event.root = screen_->root;
            event.event = window;
            event.event_x = static_cast<std::int16_t>(x);
            event.event_y = static_cast<std::int16_t>(y);
            event.same_screen = 1;
            // X reports the buttons as they were just before the event: none at the press, button
            // 1 at the release.
            event.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
            Send(window, &event);
        }
    }
    // Presses and releases the key that types keysym, without modifiers.
    bool Type(xcb_window_t window, std::uint32_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(x_);
        // With keycodes from 8 to 255 the count is 248, which still fits the one byte of the
        // request.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto mapping = Reply(xcb_get_keyboard_mapping_reply(
            x_, xcb_get_keyboard_mapping(x_, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr));
        if (!mapping) {
            return false;
        }
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        for (int code = 0; code < count; ++code) {
            // The table has one row for each keycode, and the first column is the symbol without
            // modifiers. With 7 symbols in a row, the third keycode starts at index 14. A symbol
            // that needs Shift is therefore not found, and Type returns false.
            if (keysyms[code * mapping->keysyms_per_keycode] != keysym) {
                continue;
            }
            for (const std::uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
                xcb_key_press_event_t event{};
                event.response_type = type;
                // Rows count from the lowest keycode, so with a minimum of 8 row 2 is keycode 10.
                event.detail = static_cast<xcb_keycode_t>(setup->min_keycode + code);
                event.root = screen_->root;
                event.event = window;
                event.same_screen = 1;
                Send(window, &event);
            }
            return true;
        }
        return false;
    }

private:
    // Replies from xcb are allocated with malloc and belong to the caller. A null reply makes an
    // empty pointer, which the callers test for.
    template <typename T>
    static std::unique_ptr<T, decltype(&std::free)> Reply(T* reply) {
        return {reply, &std::free};
    }
    template <typename Event>
    void Send(xcb_window_t window, const Event* event) {
        // With no event mask the server delivers the event to the client that created the window,
        // whatever that client selected. The call reads 32 bytes, the size of both event types
        // used here. Without the flush the event could wait in the buffer while the test polls.
        xcb_send_event(x_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(event));
        xcb_flush(x_);
    }

    xcb_connection_t* x_;
    // Points into the connection's setup data, so it is not freed and is valid only while
    // connected.
    const xcb_screen_t* screen_ = nullptr;
};

// The test body must set prefix_ before it calls the helpers, as they build their paths from it.
class InstalledTesmo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        const QString root = scratch_.path();
        for (const char* folder : {"runtime", "config", "work"}) {
            ASSERT_TRUE(QDir(root).mkpath(folder));
        }
        // The runtime folder of a session has to be accessible to its owner alone. The variables
        // set next reach the host because StartHost copies the test's environment.
        QFile::setPermissions(root + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ::setenv("XDG_RUNTIME_DIR", (root + "/runtime").toLocal8Bit().constData(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit().constData(), 1);
        ::setenv("TESMO_MESSAGE_BOXES", "stderr", 1);
        config_ = (root + "/config/").toStdString();
        user_ = config_ + "tesmo/";
        log_ = (root + "/host.log").toStdString();
    }

    void TearDown() override {
        // With no host started, host_ is 0, and killing 0 would hit the test's own process group.
        // A host already reaped must not be killed either, since its number may belong to another
        // process by then.
        if (host_ > 0 && !HostEnded(0)) {
            ::kill(host_, SIGKILL);
            ::waitpid(host_, nullptr, 0);
        }
        // The runner is not the test's child: every program of the install goes.
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            // Folders in /proc that are not processes have names that are no numbers.
            bool number = false;
            const int pid = entry.toInt(&number);
            // Every string starts with an empty one, so without the check on prefix_ this would
            // kill each process the user may signal.
            if (number && !prefix_.empty() &&
                QFile::symLinkTarget("/proc/" + entry + "/exe")
                    .startsWith(QString::fromStdString(prefix_))) {
                ::kill(pid, SIGKILL);
            }
        }
        // The prefix was made read-only; the scratch folder must go.
        if (!prefix_.empty()) {
            // Deleting a file needs write permission on its folder. The scratch folder is removed
            // when the fixture is destroyed, which comes after this.
            RunProgram("chmod", {"-R", "u+w", QString::fromStdString(prefix_)});
        }
    }

    std::string Scratch(const char* name) const {
        return (scratch_.path() + "/" + name).toStdString();
    }

    // Starts the installed tesmo as a child of the test, from a folder of
    // its own; its error output, with the switch reports, goes to the log.
    void StartHost() {
        const std::string program = prefix_ + "bin/tesmo";
        // The report switch makes the host print the lines that the first start waits for. It
        // comes first in the list, so a lookup finds it before a value inherited from the test's
        // environment.
        std::vector<std::string> variables = {"TESMO_REPORT_FRAMES=1"};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            variables.emplace_back(*variable);
        }
        // These pointers lead into the strings of variables, which must not grow any more from
        // here on. All of it is built before the fork, so the child needs no memory allocation
        // before it becomes the host.
        std::vector<char*> environment;
        for (std::string& variable : variables) {
            environment.push_back(variable.data());
        }
        environment.push_back(nullptr);
        const std::string work = Scratch("work");
        char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
        // Truncating keeps a second start from finding the lines of the first. The descriptor
        // closes itself in the host; the copy made onto the error output does not inherit that
        // flag.
        const int log = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(log, 0);
        // Otherwise the end of the previous host would count as the end of the new one.
        hostStatus_.reset();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A child that cannot go on leaves by _exit, which skips the exit handlers it shares
            // with the test process.
            if (::chdir(work.c_str()) != 0 || ::dup2(log, STDERR_FILENO) < 0) {
                ::_exit(127);
            }
            ::execve(program.c_str(), arguments, environment.data());
            ::_exit(127);
        }
        ::close(log);
        ASSERT_GT(pid, 0);
        host_ = pid;
    }

    // True once the host has ended, waiting at most milliseconds.
    bool HostEnded(int milliseconds) {
        // The loop runs at least once, so 0 asks just one time, though it still sleeps 20 ms when
        // the host is running.
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
        do {
            int status = 0;
            // An ended child can be collected only once, so its status is kept and later calls
            // answer from it.
            if (!hostStatus_ && ::waitpid(host_, &status, WNOHANG) == host_) {
                hostStatus_ = status;
            }
            if (hostStatus_) {
                return true;
            }
            Sleep(20);
        } while (Clock::now() < deadline);
        return false;
    }

    // Waits until the condition holds, at most milliseconds, not beyond the
    // host's end.
    template <typename Condition>
    bool WaitFor(Condition condition, int milliseconds) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (!condition()) {
            if (HostEnded(0) || Clock::now() > deadline) {
                // A last look counts what became true between the check and the host's end, such
                // as a line logged just before it exited.
                return condition();
            }
            Sleep(50);
        }
        return true;
    }

    // The command lines of the running programs started from this file.
    std::vector<std::string> ProcessesOf(const std::string& program) {
        std::vector<std::string> found;
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            entry.toInt(&number);
            // A process that ends during the scan has no readable link any more, so it fails the
            // comparison and is skipped.
            if (!number ||
                QFile::symLinkTarget("/proc/" + entry + "/exe").toStdString() != program) {
                continue;
            }
            QFile commandLine("/proc/" + entry + "/cmdline");
            if (commandLine.open(QIODevice::ReadOnly)) {
                // The arguments are separated by zero bytes; blanks make the line searchable and
                // printable.
                found.push_back(commandLine.readAll().replace('\0', ' ').toStdString());
            }
        }
        return found;
    }
    bool RunnerServes(const std::string& model) {
        // The runner is known by its file under the prefix, and the model it serves by its command
        // line.
        for (const std::string& line : ProcessesOf(prefix_ + Runner())) {
            if (Contains(line, model)) {
                return true;
            }
        }
        return false;
    }

    // Closes the host as another program would, and waits for its end.
    void CloseHost() {
        const auto control =
            platform::FindEndpoint(protocol::kHostWindowClass, protocol::kHostWindowTitle);
        ASSERT_TRUE(control) << ReadAll(log_);
        // The answer is not looked at, because the end of the process is what counts.
        platform::SendMessageWithin(*control, platform::kWmClose, 0, 0, 20000);
        // This has to stop the helper on failure, since hostStatus_ is dereferenced right after
        // it.
        ASSERT_TRUE(HostEnded(30000)) << "the host closes";
        EXPECT_TRUE(WIFEXITED(*hostStatus_) && WEXITSTATUS(*hostStatus_) == 0) << ReadAll(log_);
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        // The runner is a process of its own and may outlast the host for a moment, so it gets up
        // to ten seconds.
        while (!ProcessesOf(prefix_ + Runner()).empty() && Clock::now() < deadline) {
            Sleep(50);
        }
        EXPECT_TRUE(ProcessesOf(prefix_ + Runner()).empty()) << "the runner ends with the host";
    }

    // The folder macro is a string literal joined at compile time. The result is relative to the
    // prefix and has no leading slash.
    static std::string Runner() { return TESMO_INSTALL_RUNNER_DIR "/tesob"; }

    // The first start, the calculator, the close, and a second start at the
    // saved frame with the saved view, from the install under prefix_.
    void FirstStartComputeCloseAndStartAgain() {
        // A display of its own: the test looks for the host's window by its
        // title and reads its pixels, which the windows of tests running
        // beside it on a shared display would confuse.
        std::string error;
        // Declared before the XDisplay, so the connection is closed before the display goes away.
        const std::unique_ptr<testing::VirtualDisplay> display =
            testing::VirtualDisplay::Start(1280, 1024, 1, &error);
        ASSERT_TRUE(display) << error;
        ::setenv("DISPLAY", display->Name().c_str(), 1);
        XDisplay x;
        ASSERT_TRUE(x.Ok()) << "no X display";
        const TreeState installed = StateOf(QString::fromStdString(prefix_));

        StartHost();
        ASSERT_TRUE(WaitFor([&] { return Contains(ReadAll(log_), "tesmo: switched"); }, 60000))
            << "the first start shows the calculator\n"
            << ReadAll(log_);
        EXPECT_TRUE(RunnerServes("calcT1.gkv")) << "the installed runner serves the calculator";
        const std::string registry = ReadAll(config_ + "Tesmo Software/Tesmo.conf");
        for (const char* id : {"CALC-T1", "CALEND-T1", "CLOCK-T1", "COMPUTER-T1"}) {
            EXPECT_TRUE(Contains(registry, std::string("|id:") + id + "|run:tesob|"))
                << id << " is a tile\n"
                << registry;
        }
        // The scratch folder has a new name in each run, so this path cannot have been fixed when
        // the program was built.
        EXPECT_TRUE(Contains(registry, "dir:" + prefix_ + TESMO_INSTALL_RUNNER_DIR "/"))
            << "the entries name the installed runner\n"
            << registry;

        const std::string title(protocol::kAreaWindowTitle);
        xcb_window_t area = 0;
        // The assignment inside the condition leaves the window in area once the wait succeeds.
        ASSERT_TRUE(WaitFor([&] { return (area = x.WindowTitled(title)) != 0; }, 20000));
        // The length is given because the text holds zero bytes: "tesmo" and "Tesmo" with a zero
        // after each make 12, while a plain literal would end at the first.
        EXPECT_EQ(x.Property(area, XCB_ATOM_WM_CLASS), std::string("tesmo\0Tesmo\0", 12))
            << "the class the desktop entry's StartupWMClass names";

        // A click on the view beside the calculator stops the demo, so that
        // only the keys change what the window shows.
        const std::vector<int> frame = x.Frame(area);
        // Frame gives an empty list when the window is gone, and the lines below index into it.
        ASSERT_EQ(frame.size(), 4u);
        // In a window of 640 by 480 this is the point 160, 384.
        x.Click(area, frame[2] / 4, frame[3] * 4 / 5);
        const auto picture = [&] { return x.Picture(area, 0, 0, frame[2], frame[3]); };
        // Settled: two pictures a while apart agree.
        QByteArray before;
        ASSERT_TRUE(WaitFor(
            [&] {
                // Each try takes a new first picture, so a view still in motion only delays the
                // wait. The one that settled stays in before as the reference for both key checks.
                before = picture();
                Sleep(300);
                return before == picture();
            },
            10000));
        // For digits the key symbol equals the character code.
        ASSERT_TRUE(x.Type(area, '8'));
        EXPECT_TRUE(WaitFor([&] { return picture() != before; }, 5000))
            << "typing a digit changes the calculator's display";
        ASSERT_TRUE(x.Type(area, 0xff1b));  // Escape clears as C does
        // The whole window has to return to the same digest, so a lasting change anywhere else in
        // it would fail this too.
        EXPECT_TRUE(WaitFor([&] { return picture() == before; }, 5000))
            << "Escape clears the display again";

        CloseHost();
        // The files are read only after the host has ended, when it can no longer be writing them.
        EXPECT_TRUE(Contains(ReadAll(user_ + "Tesmo.ini"), "COORD1="));
        EXPECT_TRUE(Contains(ReadAll(user_ + "default.tmv"), "<tesmo name=\"CALC-T1\""));
        EXPECT_EQ(ReadAll(user_ + "CALC-T1.ini").empty(), false) << "the calculator's settings";
        EXPECT_TRUE(QFile::exists(QString::fromStdString(user_ + "skins/default/kn_set.bmp")))
            << "the built-in skins are the user's";
        EXPECT_EQ(StateOf(QString::fromStdString(prefix_)), installed)
            << "nothing was written under the prefix";

        // The second start opens at the saved frame and shows the saved view.
        // (Every COORD line: COORD10 is read as window 1's too.)
        std::string settings = ReadAll(user_ + "Tesmo.ini");
        // Each pass swaps the text between the equals sign and the line end, so COORD1=0,0,800,600
        // becomes COORD1=123,77,520,410. The new value does not contain the key, so the search
        // moves on to the next line.
        for (std::size_t at = settings.find("COORD"); at != std::string::npos;
             at = settings.find("COORD", at + 1)) {
            const std::size_t value = settings.find('=', at) + 1;
            settings.replace(value, settings.find('\r', at) - value, "123,77,520,410");
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the host starts.
        std::ofstream(user_ + "Tesmo.ini", std::ios::binary) << settings;
        StartHost();
        EXPECT_TRUE(WaitFor(
            [&] {
                // The first host's window is gone, so it is looked up anew on each try. Title and
                // frame are tested together because a window may be shown before it has reached
                // its place.
                area = x.WindowTitled(title);
                return area != 0 && x.Frame(area) == std::vector<int>{123, 77, 520, 410};
            },
            30000))
            << "the saved frame";
        EXPECT_TRUE(WaitFor([&] { return RunnerServes("calcT1.gkv"); }, 30000))
            << "the saved view brings the calculator back\n"
            << ReadAll(log_);
        CloseHost();
        // The equals sign keeps COORD10 from matching.
        EXPECT_TRUE(Contains(ReadAll(user_ + "Tesmo.ini"), "COORD1=123,77,520,410\r\n"));
        EXPECT_EQ(StateOf(QString::fromStdString(prefix_)), installed)
            << "nothing was written under the prefix";
    }

    QTemporaryDir scratch_;
    // The installed tree's prefix, ending in "/".
    std::string prefix_;
    // Both this and user_ end in a slash, so file names are simply appended.
    std::string config_;
    std::string user_;
    std::string log_;
    // Stays set after the host has ended; hostStatus_ tells whether it still runs.
    pid_t host_ = 0;
    // The raw status from waitpid, to be taken apart with WIFEXITED and WEXITSTATUS; empty while
    // the host runs.
    std::optional<int> hostStatus_;
};

TEST_F(InstalledTesmo, FromAReadOnlyPrefixItWritesOnlyTheUsersFiles) {
    prefix_ = Scratch("prefix") + "/";
    const Outcome install = RunProgram(CMAKE_COMMAND, {"--install", TESMO_BINARY_DIR, "--prefix",
                                                       QString::fromStdString(prefix_)});
    ASSERT_EQ(install.code, 0) << install.output;
    // This can only follow the install, which has to write there. A test run as root ignores these
    // permissions, and the comparison of the tree then still shows a write.
    ASSERT_EQ(RunProgram("chmod", {"-R", "a-w", QString::fromStdString(prefix_)}).code, 0);
    FirstStartComputeCloseAndStartAgain();
}

TEST_F(InstalledTesmo, TheDebianPackageHoldsWhatRunsAndStartsFromWhereItIsUnpacked) {
    const Outcome pack = RunProgram("cpack", {"--config", TESMO_BINARY_DIR "/CPackConfig.cmake",
                                              "-B", QString::fromStdString(Scratch("package"))});
    ASSERT_EQ(pack.code, 0) << pack.output;
    const QStringList debs = QDir(QString::fromStdString(Scratch("package"))).entryList({"*.deb"});
    // Exactly one package must come out, and front() below needs the list not to be empty.
    ASSERT_EQ(debs.size(), 1) << pack.output;
    const QString deb = QString::fromStdString(Scratch("package")) + "/" + debs.front();

    const Outcome contents = RunProgram("dpkg-deb", {"-c", deb});
    ASSERT_EQ(contents.code, 0) << contents.output;
    for (const std::string& path : std::vector<std::string>{
             "./usr/bin/tesmo", "./usr/" + Runner(), "./usr/share/tesmo/calcT1.gkv",
             "./usr/share/tesmo/tex/", "./usr/share/applications/org.tesmo.Tesmo.desktop",
             "./usr/share/metainfo/org.tesmo.Tesmo.metainfo.xml",
             "./usr/share/icons/hicolor/48x48/apps/org.tesmo.Tesmo.png",
             "./usr/share/icons/hicolor/scalable/apps/org.tesmo.Tesmo.svg"}) {
        // The blank before and the line end after the path pin it as a whole; folders are listed
        // with a closing slash.
        EXPECT_TRUE(Contains(contents.output, " " + path + "\n")) << path;
    }
    // These are searched as parts of the listing. Those with a line end match only at the end of a
    // path, so "_test" is caught as the end of a file name but not in the middle.
    for (const char* stranger : {"tesmo-test-thing", "_test\n", "_bench\n", "tesmo-send",
                                 "tesmo-render", "tesmo-paint", "/portable\n", "/include/"}) {
        EXPECT_FALSE(Contains(contents.output, stranger)) << stranger << " is no part of it";
    }

    const Outcome depends = RunProgram("dpkg-deb", {"-f", deb, "Depends"});
    ASSERT_EQ(depends.code, 0) << depends.output;
    // Matching parts of the field leaves room for version limits, and for the number that follows
    // a name such as libassimp.
    for (const char* package : {"libqt6widgets6", "libqt6opengl6", "libassimp", "libgl1-mesa-dri",
                                "fonts-liberation", "xdg-utils"}) {
        EXPECT_TRUE(Contains(depends.output, package)) << package << " in " << depends.output;
    }

    const std::string root = Scratch("root");
    // Extracting only unpacks the files: it needs no root rights and runs no package scripts. The
    // program then has to find its runner and data below a folder the package was not made for.
    ASSERT_EQ(RunProgram("dpkg-deb", {"-x", deb, QString::fromStdString(root)}).code, 0);
    prefix_ = root + "/usr/";
    FirstStartComputeCloseAndStartAgain();
}

}  // namespace
}  // namespace tesmo
