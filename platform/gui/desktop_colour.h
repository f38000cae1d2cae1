#pragma once
// The desktop's colour as a colour value of the system: 0x00BBGGRR.

#include <cstdint>

namespace tesmo::platform {

// The application palette's window colour, red in the low byte. Needs a
// QGuiApplication; without one the default palette is used.
std::uint32_t DesktopColour();

}  // namespace tesmo::platform
