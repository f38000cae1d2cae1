#pragma once
// Message numbers the platform layer itself knows. The thing protocol's own
// codes live in shared/protocol; these are the system messages every window
// procedure may see, plus the requests this layer defines for acting on
// another process's window. This is the one place the numbers are written;
// shared/protocol gives the protocol's names to these same values.

#include <cstdint>

namespace tesmo::platform {

// Tells a window it is going away (wParam and lParam 0).
inline constexpr std::uint32_t kWmDestroy = 2;
// Asks the receiving window to close (wParam and lParam 0).
inline constexpr std::uint32_t kWmClose = 16;
// Quit request: after the receiving window procedure has seen it, the
// receiving process's event loop ends with exit code wParam.
inline constexpr std::uint32_t kWmQuit = 18;
// Copy-data: carries dwData and a block of bytes to the receiver.
inline constexpr std::uint32_t kWmCopyData = 74;
// First message number free for a program's own use.
inline constexpr std::uint32_t kWmUser = 1024;

// Requests from 0x8000 up stand for what a desktop program would do directly
// to another process's window. The endpoint that owns the window carries them
// out in its own window procedure; the sender only asks.
//
// Show the window without giving it the keyboard focus. wParam, lParam: 0.
// Answer 1 when the window was shown, 0 otherwise.
inline constexpr std::uint32_t kShowNoActivate = 0x8000;
// Keep the window above all others (wParam 1) or stop doing so (wParam 0),
// without moving, resizing or activating it. lParam: 0. Answer 1 when done.
inline constexpr std::uint32_t kSetTopMost = 0x8001;

}  // namespace tesmo::platform
