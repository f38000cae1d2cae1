#pragma once
// How the option grid reads and changes an option's value text: the kinds it
// edits itself, choice lists ("current;choice;choice") and colours given as
// decimal 0x00BBGGRR numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesmo {

// Option kinds the grid edits; every other kind is free text shown as it is.
inline constexpr std::string_view kFileOption = "4";
inline constexpr std::string_view kPictureOption = "5";
inline constexpr std::string_view kViewOption = "7";
inline constexpr std::string_view kColourOption = "8";
inline constexpr std::string_view kChoiceOption = "9";

// Kinds edited with the in-cell path box ("none", "Desktop Wallpaper", "Randomize" or a path).
bool IsPathOption(std::string_view kind);

// The current value of a choice list: the text before the first ";".
std::string CurrentChoice(std::string_view value);

// The choices of a choice list: every piece after the first. A ";" at the very
// end adds no empty choice.
std::vector<std::string> ChoicesOf(std::string_view value);

// The choice list with picked as its current value and the same choices.
std::string WithCurrentChoice(std::string_view value, std::string_view picked);

// The colour a colour option's text names: a decimal integer, blanks around it
// allowed; nullopt for any other text.
std::optional<std::uint32_t> ReadColourText(std::string_view text);

}  // namespace tesmo
