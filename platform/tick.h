#pragma once
// The system tick counter.

#include <cstdint>

namespace tesmo::platform {

// Milliseconds of the monotonic clock, wrapping as an unsigned 32-bit number.
std::uint32_t TickCount();

}  // namespace tesmo::platform
