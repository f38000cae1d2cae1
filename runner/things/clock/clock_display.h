#pragma once
// The clock's digital display: it is repainted only when the text it shows
// changes (at most once a minute), or when it was told to forget what it shows
// (after set-up and settings changes).

#include <cstdint>
#include <optional>
#include <string>

namespace tesmo::runner {

class ClockDisplay {
public:
    // The overlay to paint for a display text with the given background
    // colour (0x00BBGGRR), or nothing when the display already shows the text.
    std::optional<std::string> Refresh(const std::string& displayText,
                                       std::uint32_t backgroundColour);

    // The next refresh paints, whatever the display showed.
    void Forget() { shown_.clear(); }

private:
    std::string shown_;  // empty: nothing painted yet
};

// The overlay of the digital display for a display text such as "12:30".
std::string ClockDisplayOverlay(const std::string& displayText, std::uint32_t backgroundColour);

}  // namespace tesmo::runner
