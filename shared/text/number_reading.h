#pragma once
// The one way every text format of both programs reads numbers: decimal with
// "." as the decimal point, whatever the user's locale says.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tesmo {

// Reads the number at the start of text: leading blanks skipped, optional sign,
// digits with "." as the decimal point, optional exponent. Reading stops at the
// first character that cannot continue the number; no number reads as 0.
double ReadNumber(std::string_view text);

// Like ReadNumber, and also reports how many characters the number used
// (0 when there was none).
double ReadNumber(std::string_view text, std::size_t& used);

// Rounds to the nearest integer, halves to the even neighbour, saturating at
// the 32-bit limits; NaN gives 0.
std::int32_t RoundToInt(double value);

}  // namespace tesmo
