#include "shared/protocol/exchange_turn.h"

#include <signal.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>

#include "platform/endpoint.h"

namespace tesmo::protocol {

namespace {

static_assert(std::atomic_ref<std::uint32_t>::is_always_lock_free,
              "the turn word is shared between processes and must be lock-free");

bool Swap(std::uint32_t* word, std::uint32_t from, std::uint32_t to) {
    return std::atomic_ref<std::uint32_t>(*word).compare_exchange_strong(from, to,
                                                                         std::memory_order_acq_rel);
}

bool ProcessGone(std::uint32_t pid) {
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::uint32_t ExchangeTurn::Holder(const std::uint32_t* turnWord) {
    if (turnWord == nullptr) {
        return 0;
    }
    return std::atomic_ref<std::uint32_t>(*const_cast<std::uint32_t*>(turnWord))
        .load(std::memory_order_acquire);
}

ExchangeTurn::ExchangeTurn(std::uint32_t* turnWord, platform::Handle peer, int waitMs)
    : word_(turnWord), me_(static_cast<std::uint32_t>(getpid())) {
    if (word_ == nullptr) {
        granted_ = true;
        return;
    }
    // Inside our own exchange (a notice sent while an earlier one of ours is
    // being answered) or inside the peer's: the exchange in progress covers it.
    if (Holder(word_) == me_ || platform::ServingRequestFrom(peer)) {
        granted_ = true;
        return;
    }
    if (!Swap(word_, 0, me_)) {
        // The other side's request is on its way or being answered: serve
        // until it is done and the word is free again.
        platform::ServeWhileWaiting([this] { return Swap(word_, 0, me_); }, 0, waitMs);
    }
    if (Holder(word_) != me_) {
        // A holder that died never frees the word.
        const std::uint32_t holder = Holder(word_);
        const bool freed = holder == 0 && Swap(word_, 0, me_);
        const bool takenOver = holder != 0 && ProcessGone(holder) && Swap(word_, holder, me_);
        if (!freed && !takenOver) {
            return;
        }
    }
    granted_ = owned_ = true;
}

ExchangeTurn::~ExchangeTurn() {
    if (owned_) {
        Swap(word_, me_, 0);
    }
}

}  // namespace tesmo::protocol
