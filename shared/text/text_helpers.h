#pragma once
// Small text helpers shared by every text format of both programs (settings,
// models, views, catalogue entries, drawing scripts, overlay texts, protocol
// texts). Text is 8-bit: one char is one character, and positions handed out
// are counted from 1.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesmo {

// One piece found by SplitPositions: 1-based start and length in characters.
struct TextPiece {
    std::uint16_t start = 0;
    std::uint16_t length = 0;
};

// Cuts text into pieces at every character that occurs in separators.
// A trailing separator gives no empty last piece; texts past 65535 characters
// are only split up to that length, the longest a position can name.
std::vector<TextPiece> SplitPositions(std::string_view text, std::string_view separators);

// The pieces of SplitPositions copied out as texts.
std::vector<std::string> SplitText(std::string_view text, std::string_view separators);

// Consumes the text up to and including the next run of digits and returns its
// value; nullopt when no digit is left or the run does not fit in 32 bits.
std::optional<std::int32_t> NextUnsigned(std::string& text);

// Drops the " " characters at the front (tabs stay).
std::string TrimLeadingSpaces(std::string_view text);

// Turns "a"-"z" into "A"-"Z" and leaves every other character alone.
std::string UpperCaseText(std::string_view text);

}  // namespace tesmo
