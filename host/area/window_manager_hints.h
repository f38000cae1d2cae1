#pragma once
// What the host's own windows tell the window manager, kept in one place: an
// area window draws its own caption and handles and places itself, so the
// manager must add no frame of its own, leave the window where the program
// puts it, keep it out of the taskbar and the pager (the program is reached
// through its area windows and their menus) and, when the user asks for it,
// keep it above other windows.
//
// Qt's window flags carry most of this; skipping the taskbar and the pager
// has no flag and is written on the X window before every map, because a
// window manager drops a window's state when the window is withdrawn. Off
// X11 the flags alone apply.

class QWidget;

namespace tesmo {

enum class WindowRole {
    // An area window: an ordinary window (it takes the keyboard and is moved
    // and stacked like any other) without the manager's frame.
    Area,
    // The close-up window, shown modally over the area windows: a utility
    // window of the program, kept above the program's other windows.
    CloseUp,
    // The configuration dialog: a utility window too.
    Dialog,
};

// Gives a window the flags of its role, keeping whether it stays on top, and
// keeps it out of the taskbar and the pager whenever it is shown. Call it
// while the window is hidden; calling it again is harmless.
void ApplyWindowManagerHints(QWidget& window, WindowRole role);

// Keeps the window above all others, or stops doing so, without hiding it,
// moving it or taking the focus.
void SetStayOnTop(QWidget& window, bool onTop);

}  // namespace tesmo
