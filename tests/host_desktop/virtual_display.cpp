/*
 * Runs a private Xvfb server for a test, optionally split into two screens and with openbox as
 * window manager, and looks at its windows through an xcb connection. Start has to succeed before
 * anything else is used, since it sets the display name, connection and root window that the
 * queries share. The helper programs are child processes that are polled with time limits, so a
 * program that hangs fails the test instead of blocking it. The destructor closes the connection
 * and ends the children.
 */
#include "tests/host_desktop/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace tesmo::testing {
namespace {

// Bounds each wait on its own: the server's start, every xrandr run, the manager's start and both
// probe window waits.
constexpr int kStartWaitMs = 10000;
constexpr int kEndWaitMs = 5000;

// xcb hands out replies allocated with malloc, which the caller has to release with free. A failed
// request gives null, for which unique_ptr does not call the deleter.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Starts a program with DISPLAY set (when display is not empty); its output
// is dropped unless keepStdout. 0 when it could not start.
pid_t Spawn(const std::vector<std::string>& args, const std::string& display, int keepFd = -1) {
    // Zero means only that fork failed. A program that cannot be executed still yields a process
    // id and shows up later as exit status 127.
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid < 0 ? 0 : pid;
    }
    if (!display.empty()) {
        ::setenv("DISPLAY", display.c_str(), 1);
    }
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    // Descriptors survive exec unless marked otherwise, so the child drops what it inherited from
    // the test. keepFd stays open for a program that is told its number on the command line.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepFd) {
            ::close(fd);
        }
    }
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

// Waits for the program to end, at most milliseconds; its exit status, or
// nothing while it still runs.
std::optional<int> WaitForEnd(pid_t pid, int milliseconds) {
    // The status is checked before the time, so a limit of 0 makes one check without sleeping. A
    // successful waitpid also reaps the child, after which its process id must not be signalled or
    // waited for again.
    for (int waited = 0;; waited += 10) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // A child ended by a signal has no exit status; 128 keeps it from looking like
            // success.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
        if (waited >= milliseconds) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool Run(const std::vector<std::string>& args, const std::string& display) {
    const pid_t pid = Spawn(args, display);
    if (pid == 0) {
        return false;
    }
    const std::optional<int> status = WaitForEnd(pid, kStartWaitMs);
    if (!status) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // An empty optional never equals 0, so a timeout counts as failure just like a nonzero status.
    return status == 0;
}

void End(std::int64_t pid) {
    if (pid == 0) {
        return;
    }
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    // After SIGKILL the wait has no limit; it reaps the child so that no zombie stays behind.
    if (!WaitForEnd(static_cast<pid_t>(pid), kEndWaitMs)) {
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
    }
}

std::string TitleOf(xcb_connection_t* x, xcb_window_t window) {
    // The length is counted in units of four bytes, so up to 1024 bytes of the title are read. The
    // value carries no terminating zero, hence the explicit length below.
    const ReplyPtr<xcb_get_property_reply_t> name(
        xcb_get_property_reply(
            x, xcb_get_property(x, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr),
        &std::free);
    if (!name) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
}

}  // namespace

std::string Describe(const XRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::Start(int width, int height, int screens,
                                                      std::string* error) {
    // The object owns the server and the connection from here on, so each early return below ends
    // them through the destructor.
    std::unique_ptr<VirtualDisplay> display(new VirtualDisplay);
    int pipe[2];
    if (::pipe(pipe) != 0) {
        *error = "no pipe";
        return nullptr;
    }
    // The server writes the display number it chose once it accepts clients.
    // -noreset keeps the screens set up below when the last client leaves.
    const std::string size = std::to_string(width * screens) + "x" + std::to_string(height) + "x24";
    // The server inherits the pipe's write end. The parent closes its own copy right afterwards,
    // so that a server that dies early gives end of file at the read instead of using up the whole
    // wait.
    display->server_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0", size,
                              "-nolisten", "tcp", "-noreset"},
                             "", pipe[1]);
    ::close(pipe[1]);
    std::string number;
    pollfd wait{pipe[0], POLLIN, 0};
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartWaitMs);
    // The number can arrive in pieces, so it is complete only at its newline. For "57" and a
    // newline the display name becomes ":57".
    while (display->server_ != 0 && std::chrono::steady_clock::now() < deadline &&
           number.find('\n') == std::string::npos) {
        if (::poll(&wait, 1, 100) > 0) {
            char buffer[16];
            const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            number.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(pipe[0]);
    if (number.find('\n') == std::string::npos) {
        *error = "the virtual X server did not start";
        return nullptr;
    }
    display->name_ = ":" + number.substr(0, number.find('\n'));
    display->x_ = xcb_connect(display->name_.c_str(), nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for; the
    // destructor disconnects that object too.
    if (xcb_connection_has_error(display->x_) != 0) {
        *error = "no connection to " + display->name_;
        return nullptr;
    }
    display->root_ = xcb_setup_roots_iterator(xcb_get_setup(display->x_)).data->root;
    if (screens == 2) {
        // The server's one output shows the left half and is the primary
        // screen; a monitor without an output stands for the right half.
        const std::string w = std::to_string(width);
        const std::string h = std::to_string(height);
        const std::string mode = w + "x" + h;
        auto n = [](int value) { return std::to_string(value); };
        // Each step needs the one before: the mode must exist before the output can take it, and
        // the output must use it before the second monitor is added. For 800x600 the framebuffer
        // becomes 1600x600 and the right monitor is 800/200x600/150+800+0, pixels over millimetres
        // and then its offset.
        const bool made =
            Run({"xrandr", "--newmode", mode, "40", w, n(width + 40), n(width + 168),
                 n(width + 256), h, n(height + 1), n(height + 5), n(height + 28)},
                display->name_) &&
            Run({"xrandr", "--addmode", "screen", mode}, display->name_) &&
            Run({"xrandr", "--output", "screen", "--mode", mode, "--fb",
                 n(width * screens) + "x" + h, "--primary"},
                display->name_) &&
            Run({"xrandr", "--setmonitor", "right", w + "/200x" + h + "/150+" + w + "+0", "none"},
                display->name_);
        if (!made) {
            *error = "xrandr did not make two screens";
            return nullptr;
        }
    }
    return display;
}

VirtualDisplay::~VirtualDisplay() {
    if (x_ != nullptr) {
        xcb_disconnect(x_);
    }
    // The manager is a client of the server, so it is ended while the server still runs.
    End(windowManager_);
    End(server_);
}

bool VirtualDisplay::StartWindowManager(std::string* error) {
    windowManager_ = Spawn({"openbox", "--sm-disable"}, name_);
    // A manager that runs sets _NET_SUPPORTING_WM_CHECK on the root, but
    // openbox does so before it manages the windows that map; a window mapped
    // in between is never managed. It is ready once it has taken a probe
    // window into its client list.
    for (int waited = 0; waited < kStartWaitMs; waited += 20) {
        if (!Property32(root_, "_NET_SUPPORTING_WM_CHECK").empty()) {
            if (ManagesAProbeWindow()) {
                return true;
            }
            break;
        }
        // The check reaps a manager that has ended, so its id is cleared to keep the destructor
        // from signalling a process id that may be in use again.
        if (windowManager_ == 0 || WaitForEnd(static_cast<pid_t>(windowManager_), 0)) {
            windowManager_ = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    *error = "openbox did not start on " + name_;
    return false;
}

bool VirtualDisplay::ManagesAProbeWindow() const {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
    const xcb_window_t probe = xcb_generate_id(x_);
    xcb_create_window(x_, XCB_COPY_FROM_PARENT, probe, root_, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    // A window mapped before the manager took over the root's mapping stays
    // unmanaged: the probe is mapped again until the manager takes it.
    bool managed = false;
    // The inner loop advances both counters: each round maps the probe once and looks for it up to
    // 15 times, 20 ms apart, and the rounds together stop after about ten seconds.
    for (int waited = 0; waited < kStartWaitMs && !managed;) {
        xcb_map_window(x_, probe);
        xcb_flush(x_);
        for (int tried = 0; tried < 300 && !managed; tried += 20, waited += 20) {
            const std::vector<std::uint32_t> clients = Property32(root_, "_NET_CLIENT_LIST");
            managed = std::find(clients.begin(), clients.end(), probe) != clients.end();
            if (!managed) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        if (!managed) {
            xcb_unmap_window(x_, probe);
            xcb_flush(x_);
        }
    }
    xcb_destroy_window(x_, probe);
    xcb_flush(x_);
    // Gone from the list again, so tests see only their own windows there.
    for (int waited = 0; waited < kStartWaitMs; waited += 20) {
        const std::vector<std::uint32_t> clients = Property32(root_, "_NET_CLIENT_LIST");
        if (std::find(clients.begin(), clients.end(), probe) == clients.end()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return managed;
}

xcb_atom_t VirtualDisplay::Atom(const char* name) const {
    // The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE comes
    // back only when the request fails.
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            x_, xcb_intern_atom(x_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::vector<std::uint32_t> VirtualDisplay::Property32(xcb_window_t window, const char* name) const {
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            x_, xcb_get_property(x_, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr),
        &std::free);
    // A property that is not set has format 0, so it gives an empty list just as a failed request
    // does. Callers take empty to mean absent.
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(values, values + reply->value_len);
}

std::optional<XRect> VirtualDisplay::RootFrame(xcb_window_t window) const {
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window), nullptr), &std::free);
    // A window manager may put the window inside a frame of its own, and the geometry's position
    // is then relative to that frame. Translating the window's 0,0 gives its place on the root
    // either way.
    const ReplyPtr<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(x_, xcb_translate_coordinates(x_, window, root_, 0, 0),
                                        nullptr),
        &std::free);
    if (!geometry || !at) {
        return std::nullopt;
    }
    return XRect{at->dst_x, at->dst_y, geometry->width, geometry->height};
}

std::optional<xcb_window_t> VirtualDisplay::ClientTitled(const std::string& title) const {
    std::vector<std::uint32_t> candidates = Property32(root_, "_NET_CLIENT_LIST");
    const bool managed = !Property32(root_, "_NET_SUPPORTING_WM_CHECK").empty();
    // Without a manager nothing keeps a client list, and top-level windows are direct children of
    // the root. With one, the root's children may be the manager's frames, so the client list is
    // used instead.
    if (!managed) {
        const ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(x_, xcb_query_tree(x_, root_), nullptr), &std::free);
        if (!tree) {
            return std::nullopt;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        candidates.assign(children, children + xcb_query_tree_children_length(tree.get()));
    }
    for (const xcb_window_t window : candidates) {
        const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x_, xcb_get_window_attributes(x_, window), nullptr),
            &std::free);
        // A window that exists but is not yet mapped is passed over, so callers can repeat the
        // call until it shows.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            TitleOf(x_, window) == title) {
            return window;
        }
    }
    return std::nullopt;
}

}  // namespace tesmo::testing
