#pragma once
// An X display of a test's own: a virtual X server on a display number the
// server picks itself (so tests running side by side never meet), with one
// screen or two side by side, and, when asked, a real window manager. What
// the tests read of it (window frames, window manager properties) they read
// with xcb, as the window manager's own clients see it.
//
// The virtual server's Xinerama lays every screen at the origin, on top of
// each other; two screens side by side are made instead as RandR monitors of
// one wide screen, which is also how Qt learns about screens.
//
// Every wait is bounded; the destructor ends the processes it started.

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tesmo::testing {

struct XRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const XRect&) const = default;
};

std::string Describe(const XRect& r);

class VirtualDisplay {
public:
    // One screen of the given size, or two of that size side by side (the
    // left one primary). Empty with *error set when the server did not start.
    static std::unique_ptr<VirtualDisplay> Start(int width, int height, int screens,
                                                 std::string* error);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts openbox on the display and waits until it manages the screen.
    bool StartWindowManager(std::string* error);

    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }
    xcb_connection_t* Connection() const { return x_; }
    xcb_window_t Root() const { return root_; }

    xcb_atom_t Atom(const char* name) const;
    // A window property of 32-bit values (atoms, windows, cardinals); empty
    // when the window has none.
    std::vector<std::uint32_t> Property32(xcb_window_t window, const char* name) const;
    // Where the window lies in root coordinates, with its size.
    std::optional<XRect> RootFrame(xcb_window_t window) const;
    // The top-level client window titled `title` that the window manager
    // manages (_NET_CLIENT_LIST); without a window manager the mapped child
    // of the root with that title.
    std::optional<xcb_window_t> ClientTitled(const std::string& title) const;

private:
    VirtualDisplay() = default;
    // Maps a small window and waits until the window manager lists it as a
    // client, then destroys it; whether it was listed.
    bool ManagesAProbeWindow() const;

    std::int64_t server_ = 0;
    std::int64_t windowManager_ = 0;
    std::string name_;
    xcb_connection_t* x_ = nullptr;
    xcb_window_t root_ = 0;
};

}  // namespace tesmo::testing
