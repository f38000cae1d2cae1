#pragma once
// Makes the thing of each kind with its full behaviour.

#include <memory>
#include <string>

#include "runner/thing.h"
#include "runner/thing_kind.h"
#include "runner/things/thing_services.h"

namespace tesmo::runner {

// runnerDir: the runner's folder with a trailing "/", where the drawing
// scripts and key faces lie.
std::unique_ptr<Thing> MakeThing(ThingKind kind, const std::string& runnerDir,
                                 const ThingServices& services);

}  // namespace tesmo::runner
