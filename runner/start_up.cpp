#include "runner/start_up.h"

#include <QProcess>
#include <QString>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/endpoint.h"
#include "platform/registry.h"
#include "platform/shared_block.h"
#include "platform/window_messages.h"
#include "runner/installed_things.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/endpoint_names.h"
#include "shared/protocol/message_codes.h"

namespace tesmo::runner {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How often a wait looks for a window or a lock that no message announces.
constexpr int kLookEveryMs = 50;

// Looks for an endpoint until found, the program pid ends (0: none to watch),
// giveUp() holds (when given) or waitMs pass. This process's own endpoints
// are served meanwhile.
std::optional<platform::Handle> LookFor(std::string_view className, std::string_view title,
                                        std::int64_t pid, int waitMs,
                                        const std::function<bool()>& giveUp = {}) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (auto found = platform::FindEndpoint(className, title)) {
            return found;
        }
        if (SteadyClock::now() >= deadline || (giveUp && giveUp())) {
            return std::nullopt;
        }
        if (platform::ServeWhileWaiting([] { return false; }, pid, kLookEveryMs) ==
            platform::WaitResult::ProgramEnded) {
            return platform::FindEndpoint(className, title);
        }
    }
}

}  // namespace

std::optional<platform::Handle> FindOrStartHost(int waitMs) {
    if (auto host =
            platform::FindEndpoint(protocol::kHostWindowClass, protocol::kHostWindowTitle)) {
        return host;
    }
    const auto key = platform::RegistryKey::Open(kInstallKeyPath, false);
    std::string folder = key ? key->ReadString(kInstallFolderValue).value_or("") : "";
    if (folder.empty()) {
        return std::nullopt;
    }
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    // Started directly by its path: the recorded folder is never read as a
    // command line, whatever characters it holds.
    qint64 pid = 0;
    if (!QProcess::startDetached(QString::fromStdString(folder + "tesmo"), {},
                                 QString::fromStdString(folder), &pid)) {
        return std::nullopt;
    }
    return LookFor(protocol::kHostWindowClass, protocol::kHostWindowTitle, pid, waitMs);
}

HandOverResult HandOverCommandLine(const std::string& commandText, int waitMs) {
    // A runner that lets go of its lock has ended, window and all: there is
    // nothing to wait for.
    const auto runner =
        LookFor(protocol::kRunnerWindowClass, protocol::kRunnerWindowTitle, 0, waitMs,
                [] { return !platform::PresenceLock::IsHeld(protocol::kRunnerLockName); });
    if (!runner) {
        return HandOverResult::NoRunner;
    }
    const auto block = platform::SharedBlock::Open(*runner);
    if (!block) {
        return HandOverResult::NoRunner;
    }
    protocol::WriteForwardedCommandLine(protocol::BlockAt(block->Data()), commandText);
    // The running runner registers the thing and has its model loaded before
    // it answers; that may take a while, but not forever.
    const std::optional<std::int32_t> answer = platform::SendMessageWithin(
        *runner, platform::kWmUser,
        protocol::CodeValue(protocol::RunnerCommand::ForwardCommandLine), 0, waitMs);
    return answer == kHandOverAccepted ? HandOverResult::Accepted : HandOverResult::Refused;
}

std::unique_ptr<platform::PresenceLock> TakeRunnerLock(int waitMs, std::string* error) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (auto lock = platform::PresenceLock::Acquire(protocol::kRunnerLockName, error)) {
            return lock;
        }
        if ((error && !error->empty()) || SteadyClock::now() >= deadline) {
            return nullptr;
        }
        // Nothing of this process needs serving: it has no window yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(kLookEveryMs));
    }
}

}  // namespace tesmo::runner
