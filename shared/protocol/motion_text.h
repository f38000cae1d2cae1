#pragma once
// The text of the Motion property: pieces "key:number" separated by "|", e.g.
// "rxs:90|dys:-2". Spins are degrees per second about the part's own axes.

#include <optional>
#include <string_view>

namespace tesmo::protocol {

// The speeds a Motion text sets; a speed it does not name stays unset, so the
// part keeps its present value.
struct MotionSpeeds {
    // "rxs": roll speed.
    std::optional<double> spinRoll;
    // "rys": turn speed.
    std::optional<double> spinTurn;
    // "rzs": pitch speed.
    std::optional<double> spinPitch;
    // "dxs": drift along X.
    std::optional<double> driftX;
    // "dys": drift along Y.
    std::optional<double> driftY;
    // "dzs": drift along Z.
    std::optional<double> driftZ;

    friend bool operator==(const MotionSpeeds&, const MotionSpeeds&) = default;
};

// Reads a Motion text. A piece counts only when it is one of the six keys
// (exact case), a ":" and a number that the shared number reading takes whole
// (leading blanks allowed, nothing after the number); other pieces are
// skipped. When a key repeats, its last valid piece wins.
MotionSpeeds ParseMotion(std::string_view text);

}  // namespace tesmo::protocol
