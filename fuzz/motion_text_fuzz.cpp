// The Motion property's text; and every speed read, written back as
// shortest round-trip text, must read as the same number.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "shared/protocol/motion_text.h"

using namespace tesmo;

// Parses the input once, then checks each of the six speeds by itself: whichever field it came
// from, it is written as a one-entry drift text and read back through driftZ.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const protocol::MotionSpeeds speeds = protocol::ParseMotion(text);
    for (const std::optional<double>& speed : {speeds.spinRoll, speeds.spinTurn, speeds.spinPitch,
                                               speeds.driftX, speeds.driftY, speeds.driftZ}) {
        // A NaN never equals itself, so it would fail the comparison below.
        if (!speed || !std::isfinite(*speed)) {
            continue;
        }
        char number[64];
        const auto written = std::to_chars(number, number + sizeof number, *speed);
        // to_chars writes no NUL, so written.ptr marks the end; 1.5 gives "dzs:1.5".
        const std::string piece = "dzs:" + std::string(number, written.ptr);
        const std::optional<double> back = protocol::ParseMotion(piece).driftZ;
        fuzz::Require(back.has_value() && *back == *speed, "a speed reads back as written");
    }
    return 0;
}
