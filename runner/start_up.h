#pragma once
// The runner's first steps: where it lives, finding the host (starting it
// from its recorded install folder when it is not running), and handing a
// command line over to a runner that is already running.

#include <optional>
#include <string>

#include "platform/handle.h"

namespace tesmo::runner {

// The host's control window. When it is not there, starts "tesmo" from the
// folder recorded under "%PATH%" (when one is recorded) and looks again once
// the host's window appears, the started program ends or waitMs pass.
std::optional<platform::Handle> FindOrStartHost(int waitMs);

// Hands commandText to the running runner's window: into its exchange block
// as a length-prefixed text, then ForwardCommandLine. The window may still be
// opening when this start found the runner's presence lock taken, so it is
// looked for during up to waitMs. False when no runner window was found or
// the hand-over could not be sent.
bool HandOverCommandLine(const std::string& commandText, int waitMs);

}  // namespace tesmo::runner
