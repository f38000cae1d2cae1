#include "runner/heartbeat.h"

#include <random>

namespace tesmo::runner {

Heartbeat::Step Heartbeat::OnTimer(std::uint32_t now, RandomSource& random) {
    if (!open_) {
        token_ = static_cast<std::uint16_t>(
            std::uniform_int_distribution<int>(0, kLargestToken)(random));
        open_ = true;
        answered_ = false;
        sentAt_ = now;
        return Step::SendProbe;
    }
    // Unsigned difference: right across a wrap of the tick counter. A tick
    // count behind the send (seen as a huge difference) counts as not yet
    // elapsed.
    const std::uint32_t elapsed = now - sentAt_;
    if (static_cast<std::int32_t>(elapsed) < 0 || elapsed <= kProbeLifetimeMs) {
        return Step::Wait;
    }
    const bool answered = answered_;
    open_ = false;
    answered_ = false;
    return answered || hostWatched_ ? Step::Wait : Step::Quit;
}

void Heartbeat::OnEcho(std::uint16_t token) {
    if (token == token_) {
        answered_ = true;
    }
}

}  // namespace tesmo::runner
