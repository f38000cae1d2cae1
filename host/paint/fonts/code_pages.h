#pragma once
// The 8-bit character sets of the faces the system draws with.

#include <cstdint>

namespace tesmo::paint {

// The Unicode character of a Windows-1252 code.
char32_t AnsiToUnicode(std::uint8_t code);

// The Unicode character a Wingdings picture code shows; U+25A1 (a white
// square) for codes without a counterpart here.
char32_t WingdingsToUnicode(std::uint8_t code);

}  // namespace tesmo::paint
