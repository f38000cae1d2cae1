// tesmo_start_timer [--line TEXT] [--timeout MS] -- PROGRAM [ARGS...]
//
// Starts PROGRAM on the X display and prints, in milliseconds from the
// moment it was started, when its first top-level window was mapped and (with
// --line) when it first printed a line containing TEXT on its standard error.
// Then stops the program. Only meant for a display of its own (a virtual one),
// where nothing else maps windows.

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

int Usage() {
    std::fprintf(stderr,
                 "usage: tesmo_start_timer [--line TEXT] [--timeout MS] -- PROGRAM [ARGS...]\n");
    return 2;
}

}  // namespace

// Returns 0 once the times are printed, 2 for a bad command line, and 1 for a missing display, a
// failed start or a timeout.
int main(int argc, char** argv) {
    std::string line;
    int timeoutMs = 20000;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        // An option given last, without its value, fails both tests and ends in the usage text.
        if (arg == "--line" && first + 1 < argc) {
            line = argv[++first];
        } else if (arg == "--timeout" && first + 1 < argc) {
            timeoutMs = std::atoi(argv[++first]);
        } else {
            return Usage();
        }
    }
    if (first >= argc) {
        return Usage();
    }

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x) != 0) {
        std::fprintf(stderr, "tesmo_start_timer: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Substructure events on the root window report the mapping of its direct children, the
    // top-level windows. They are asked for and flushed before the program starts, so that an
    // early window is not missed.
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    int errPipe[2];
    // Close-on-exec keeps both pipe ends out of the program; the duplicate on its standard error
    // does not inherit the flag and stays open.
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    std::vector<char*> args(argv + first, argv + argc);
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "tesmo_start_timer: cannot start %s\n", args[0]);
        return 1;
    }
    // While this process held a write end, the pipe would never report its end after the program
    // exits.
    close(errPipe[1]);

    double mapped = -1;
    // -1 means not seen yet. Without --line this starts at 0, so the loop waits for the window
    // alone.
    double printed = line.empty() ? 0 : -1;
    std::string pending;
    pollfd fds[2] = {{xcb_get_file_descriptor(x), POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    while ((mapped < 0 || printed < 0) && MillisecondsSince(start) < timeoutMs) {
        // The 50 ms limit lets the loop check the timeout even when nothing arrives.
        poll(fds, fds[1].fd >= 0 ? 2 : 1, 50);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            // The top bit marks an event sent by another client, so it is masked off before
            // comparing.
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY && mapped < 0) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                // Override-redirect windows, such as menus and tooltips, bypass the window manager
                // and do not count.
                if (map->override_redirect == 0) {
                    mapped = MillisecondsSince(start);
                }
            }
            std::free(event);
        }
        if (fds[1].fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
            char buffer[4096];
            const ssize_t n = read(errPipe[0], buffer, sizeof buffer);
            if (n <= 0) {
                fds[1].fd = -1;
            } else {
                // All output is kept, so a text split between two reads, "rea" then "dy", is still
                // found. Reading goes on after the match, or a full pipe could block the program
                // before its window appears.
                pending.append(buffer, static_cast<std::size_t>(n));
                if (printed < 0 && pending.find(line) != std::string::npos) {
                    printed = MillisecondsSince(start);
                }
            }
        }
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(x);
    if (mapped < 0 || printed < 0) {
        std::fprintf(stderr, "tesmo_start_timer: timed out\n");
        return 1;
    }
    std::printf("mapped_ms=%.1f", mapped);
    if (!line.empty()) {
        std::printf(" line_ms=%.1f", printed);
    }
    std::printf("\n");
    return 0;
}
