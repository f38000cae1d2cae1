/*
 * Turns a Motion text into optional speeds. The text is cut at the bars and each piece at its
 * first colon; the part after the colon must pass WholeNumber before a table of member pointers
 * picks the field to set. A piece that fails a step is dropped alone, so the others still count.
 */
#include "shared/protocol/motion_text.h"

#include <array>
#include <utility>

#include "shared/text/number_reading.h"
#include "shared/text/text_helpers.h"

namespace tesmo::protocol {

namespace {

// A valid number: the shared reading takes it whole, leaving nothing behind.
std::optional<double> WholeNumber(std::string_view text) {
    std::size_t used = 0;
    const double value = ReadNumber(text, used);
    // An empty text has used equal to its size, both 0, so it needs its own test. "90 " is refused
    // because reading stops at 2 of 3 characters.
    if (used == 0 || used != text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

MotionSpeeds ParseMotion(std::string_view text) {
    MotionSpeeds speeds;
    const std::array<std::pair<std::string_view, std::optional<double> MotionSpeeds::*>, 6> keys{{
        {"rxs", &MotionSpeeds::spinRoll},
        {"rys", &MotionSpeeds::spinTurn},
        {"rzs", &MotionSpeeds::spinPitch},
        {"dxs", &MotionSpeeds::driftX},
        {"dys", &MotionSpeeds::driftY},
        {"dzs", &MotionSpeeds::driftZ},
    }};
    for (const std::string& piece : SplitText(text, "|")) {
        const std::size_t colon = piece.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string_view key = std::string_view(piece).substr(0, colon);
        const std::optional<double> value = WholeNumber(std::string_view(piece).substr(colon + 1));
        // Skipping here keeps what an earlier piece set: "rxs:5|rxs:x" leaves spinRoll at 5.
        if (!value) {
            continue;
        }
        for (const auto& [name, field] : keys) {
            if (key == name) {
                speeds.*field = value;
            }
        }
    }
    return speeds;
}

}  // namespace tesmo::protocol
