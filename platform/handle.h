#pragma once
// The handle of an endpoint, apart from the endpoint layer, so that code
// without Qt (the shared block's name, the thing protocol) can speak of it.

#include <cstdint>

namespace tesmo::platform {

// Identifies an endpoint across processes, as a window handle does: a positive
// 32-bit number, unique among live endpoints.
using Handle = std::int32_t;

}  // namespace tesmo::platform
