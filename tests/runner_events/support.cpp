/*
 * Runs the Qt event loop in slices until a condition holds, and passes a command line to a runner
 * through its window's shared block and a message.
 */
#include "support.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>

#include "platform/shared_block.h"
#include "platform/window_messages.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/message_codes.h"

namespace tesmo::runner::test {

bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // done() is asked before the clock, so a condition that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // A short slice at a time, so that done() is asked again soon after
        // whatever the loop ran.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

std::int32_t HandOver(const Runner& runner, const std::string& commandText) {
    const auto block = platform::SharedBlock::Open(runner.Window());
    if (!block) {
        return -1;
    }
    // The text has to be in the block before the message goes, because the message itself carries
    // only the command code.
    protocol::WriteForwardedCommandLine(protocol::BlockAt(block->Data()), commandText);
    return platform::SendMessage(runner.Window(), platform::kWmUser,
                                 protocol::CodeValue(protocol::RunnerCommand::ForwardCommandLine),
                                 0)
        .value_or(-1);
}

}  // namespace tesmo::runner::test
