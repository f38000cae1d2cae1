/*
 * Adds up the milliseconds in 64 bits, so that only the final cast wraps them.
 */
#include "platform/tick.h"

#include <time.h>

namespace tesmo::platform {

std::uint32_t TickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u);
}

}  // namespace tesmo::platform
