#pragma once
// What the event-loop tests share: running the loop while a test waits for
// something that arrives through it, and handing a thing over to a runner.

#include <functional>
#include <string>

#include "runner/runner.h"

namespace tesmo::runner::test {

// Runs the event loop (which also serves this process's endpoints) until
// done() holds or timeoutMs pass; true when done() held.
bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// What a second runner program does: the command text into the runner's
// block, then the hand-over, which makes the thing one more live thing.
// The runner's answer; -1 when none came.
std::int32_t HandOver(const Runner& runner, const std::string& commandText);

}  // namespace tesmo::runner::test
