#pragma once
// One thing the runner serves, and what the runner knows about it.

#include <cstdint>
#include <memory>
#include <string>

#include "runner/thing.h"
#include "runner/thing_kind.h"

namespace tesmo::runner {

// The most things one runner serves; a thing beyond them replaces the last.
inline constexpr int kThingSlotCount = 50;

struct ThingSlot {
    // The host's number for the thing's object; 0 until the host assigns one
    // and again once the object is removed.
    std::int32_t Object = 0;
    // Chosen by the host at registration; names the settings file.
    std::string InstanceId;
    // Tick count when the thing was added.
    std::uint32_t StartTick = 0;
    ThingKind Kind = ThingKind::Calculator;
    std::unique_ptr<runner::Thing> Thing;
};

}  // namespace tesmo::runner
