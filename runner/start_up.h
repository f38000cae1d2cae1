#pragma once
// The runner's first steps: where it lives, finding the host (starting it
// from its recorded install folder when it is not running), and handing a
// command line over to a runner that is already running.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/handle.h"
#include "platform/presence_lock.h"

namespace tesmo::runner {

// What a running runner answers a hand-over (ForwardCommandLine): it serves
// the thing, or it is ending and leaves the thing to the program that asked.
inline constexpr std::int32_t kHandOverAccepted = 1;
inline constexpr std::int32_t kHandOverRefused = 0;

// How long a refused start waits for the ending runner to let go of its
// presence lock. An ending runner lets go as soon as its event loop has
// returned; a runner that still holds on after this is taken to be stuck,
// and this start ends without its thing.
inline constexpr int kLockReleaseWaitMs = 3000;

// The host's control window. When it is not there, starts "tesmo" from the
// folder recorded under "%PATH%" (when one is recorded) and looks again once
// the host's window appears, the started program ends or waitMs pass.
std::optional<platform::Handle> FindOrStartHost(int waitMs);

enum class HandOverResult {
    // The running runner serves the thing now.
    Accepted,
    // It refused (it is ending) or gave no answer within the wait.
    Refused,
    // No runner window was found, or the runner's presence lock was let go
    // while this start looked for one.
    NoRunner,
};

// Hands commandText to the running runner's window: into its exchange block
// as a length-prefixed text, then ForwardCommandLine. The window may still be
// opening when this start found the runner's presence lock taken, so it is
// looked for during up to waitMs, and the answer waited for as long.
HandOverResult HandOverCommandLine(const std::string& commandText, int waitMs);

// Takes the runner's presence lock, waiting up to waitMs for another runner
// to let go of it. nullptr when it stayed taken (*error empty) or cannot be
// used at all (*error says why).
std::unique_ptr<platform::PresenceLock> TakeRunnerLock(int waitMs, std::string* error);

}  // namespace tesmo::runner
