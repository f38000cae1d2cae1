#pragma once
// Small text helpers shared by every host text format (settings, models, views,
// catalogue entries, drawing scripts, overlay specs). Text is 8-bit: one char is
// one character, and positions handed out are counted from 1.

#include <cstdint>
#include <optional>
#include <random>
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

// count letters drawn uniformly from "A" to "Z".
std::string RandomLetters(int count);

// count letters alternating consonant, vowel, consonant, ... ("BA", "KOR").
std::string RandomSyllables(int count);

// True when path names an existing directory.
bool DirectoryExists(const std::string& path);

// The host-wide random generator behind RandomLetters, RandomSyllables and
// instance ids.
std::mt19937& RandomEngine();

// Reseeds RandomEngine from the clock.
void ReseedRandomFromClock();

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
