/*
 * Hands out an overlay only when the display text differs from the last one handed out, and
 * remembers the new text.
 */
#include "runner/things/clock/clock_display.h"

namespace tesmo::runner {

std::optional<std::string> ClockDisplay::Refresh(const std::string& displayText,
                                                 std::uint32_t backgroundColour) {
    // The colour is not compared: a new background with the same text needs Forget first.
    if (displayText == shown_) {
        return std::nullopt;
    }
    shown_ = displayText;
    return ClockDisplayOverlay(displayText, backgroundColour);
}

std::string ClockDisplayOverlay(const std::string& displayText, std::uint32_t backgroundColour) {
    return " " + displayText +
           "|>fn:Arial|fs:44|x:115|y:44|fc:0|ft:b|fa:c|bt:zf|bc:" + std::to_string(15921906) +
           "|bd:" + std::to_string(backgroundColour);
}

}  // namespace tesmo::runner
