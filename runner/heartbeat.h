#pragma once
// The heartbeat that tells the runner whether its host is still there. Every
// heartbeat timer call either sends a probe, waits for an open probe, or
// finds that the last probe went unanswered for too long.
//
// A probe carries a random token that the host echoes back while the probe's
// send is in progress. A probe stays open for more than kProbeLifetimeMs;
// the next timer call after that closes it, and the next one sends a new
// probe. With the timer every kHeartbeatIntervalMs a live host is probed
// about every 12 s.
//
// What an unanswered probe means depends on whether the host's process is
// watched. When it is, the watch tells the host's end within moments, and an
// unanswered probe only says that the host is busy or stalled: it is closed
// like any other, and the runner waits. When it is not, an unanswered probe
// is all the runner has to go by: it ends the runner, 12 to 26 s after the
// host went.

#include <cstdint>

#include "shared/text/random_text.h"

namespace tesmo::runner {

inline constexpr int kHeartbeatIntervalMs = 2000;
inline constexpr std::uint32_t kProbeLifetimeMs = 10000;
// Tokens are drawn from 0 to this value.
inline constexpr std::uint16_t kLargestToken = 31999;

class Heartbeat {
public:
    enum class Step {
        // A probe is open and young: nothing to do.
        Wait,
        // Send a probe with Token().
        SendProbe,
        // The last probe was never answered, and the host's process is not
        // watched: the host is taken to be gone.
        Quit,
    };

    // Whether the host's process is watched; not at first.
    void SetHostWatched(bool watched) { hostWatched_ = watched; }

    // One timer call at tick count now.
    Step OnTimer(std::uint32_t now, RandomSource& random);
    // An echo arrived with this token.
    void OnEcho(std::uint16_t token);

    std::uint16_t Token() const { return token_; }
    bool ProbeOpen() const { return open_; }

private:
    std::uint16_t token_ = 0;
    bool open_ = false;
    bool answered_ = false;
    bool hostWatched_ = false;
    std::uint32_t sentAt_ = 0;
};

}  // namespace tesmo::runner
