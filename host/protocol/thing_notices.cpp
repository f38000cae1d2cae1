/*
 * Delivers notices to thing windows without letting a silent thing block the host for long. Send
 * takes the exchange turn, fills the block and waits a bounded time; a window that lets the time
 * pass is put in unresponsive_. HeardFrom takes it out again when its process shows life, matching
 * by the process numbers that ProcessOf has cached. CloseAll asks the windows to close within one
 * shared time budget.
 */
#include "host/protocol/thing_notices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/endpoint.h"
#include "platform/window_messages.h"
#include "shared/protocol/exchange_turn.h"

namespace tesmo {

// A failed lookup returns 0 but is not cached, so the next call asks again.
std::int64_t ThingNotices::ProcessOf(std::int32_t window) {
    const auto known = processes_.find(window);
    if (known != processes_.end()) {
        return known->second;
    }
    const std::optional<std::int64_t> pid = platform::PeerProcessId(window);
    if (pid) {
        processes_[window] = *pid;
    }
    return pid.value_or(0);
}

std::uint32_t* ThingNotices::TurnWordOf(std::int32_t window) const {
    for (int n = 1; n <= objects_.ObjectCount(); ++n) {
        const ObjectRecord* object = objects_.ObjectAt(n);
        if (object->ThingWindow == window && object->ExchangeTurnWord != nullptr) {
            return object->ExchangeTurnWord;
        }
    }
    return nullptr;
}

// True means the thing answered. The turn stays in scope until the return, so the block is written
// and the notice handled under the same turn.
bool ThingNotices::Send(std::int32_t window, std::int32_t code, std::int32_t lParam,
                        const NoticeBlockWriter& writeBlock) {
    if (window == 0) {
        return false;
    }
    // A notice sent while the thing waits for our answer to its own request
    // is part of that request: the thing is there and serving.
    const bool nested = platform::ServingRequestFrom(window);
    if (!nested && Unresponsive(window)) {
        return false;
    }
    const protocol::ExchangeTurn turn(TurnWordOf(window), window, kNoticeSilenceMs);
    if (!turn) {
        unresponsive_.insert(window);
        return false;
    }
    ProcessOf(window);  // known before it can stop answering
    if (writeBlock) {
        writeBlock();
    }
    const auto started = std::chrono::steady_clock::now();
    const std::optional<std::int32_t> answer =
        platform::SendMessageWhileAlive(window, platform::kWmUser, code, lParam, kNoticeSilenceMs);
    // Tests whether an answer came, not its value: an answer of 0 is also a success.
    if (answer) {
        return true;
    }
    // A thing that has gone fails at once; one that let the bound pass is
    // there but not answering.
    if (std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(kNoticeSilenceMs)) {
        unresponsive_.insert(window);
        std::fprintf(stderr, "tesmo: thing window %d did not answer notice %d; waiting for it\n",
                     window, code);
    }
    return false;
}

void ThingNotices::HeardFrom(std::int64_t pid) {
    for (auto it = unresponsive_.begin(); it != unresponsive_.end();) {
        const auto known = processes_.find(*it);
        if (known != processes_.end() && known->second == pid) {
            // One process may own several windows, so the loop goes on after a match; erase
            // already yields the next entry.
            it = unresponsive_.erase(it);
        } else {
            ++it;
        }
    }
}

void ThingNotices::Forget(std::int32_t window) {
    unresponsive_.erase(window);
    processes_.erase(window);
}

void ThingNotices::CloseAll() {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseThingsBudgetMs);
    std::set<std::int32_t> closed;
    for (int n = 1; n <= objects_.ObjectCount(); ++n) {
        const std::int32_t window = objects_.ObjectAt(n)->ThingWindow;
        // Several objects may share a window, which is asked to close only once.
        if (window == 0 || closed.count(window) != 0 || Unresponsive(window)) {
            continue;
        }
        closed.insert(window);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // The cast drops fractions, so less than a whole millisecond counts as nothing left and
        // the remaining windows are not asked.
        if (left <= 0) {
            break;
        }
        // No wait outlasts the shared budget: with 300 ms left, this call gets at most 300 ms.
        static_cast<void>(platform::SendMessageWithin(
            window, platform::kWmClose, 0, 0,
            static_cast<int>(std::min<std::int64_t>(left, platform::kBoundedSendMs))));
    }
}

}  // namespace tesmo
