#pragma once
// A block buffer with every byte set, so a test sees which bytes a writer
// touched and what a reader makes of stale content.

#include "shared/protocol/exchange_block.h"

namespace tesmo::protocol {

inline BlockBuffer Filled(std::uint8_t value) {
    BlockBuffer block;
    block.fill(value);
    return block;
}

}  // namespace tesmo::protocol
