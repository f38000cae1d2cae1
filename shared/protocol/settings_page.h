#pragma once
// The settings page a thing hands to the configuration dialog
// ("Clock Settings|Face Picture|Randomize|5|..."), and the values the dialog
// sends back with SettingsApplied ("v1|v2|...|").

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tesmo::protocol {

// Longest settings page, before its NUL.
inline constexpr std::size_t kSettingsPageMax = 255;
// Longest SettingsApplied values text, before its NUL.
inline constexpr std::size_t kSettingsValuesMax = 254;
// Option type of a choice list: the current value, then every choice, split by ";".
inline constexpr std::string_view kChoiceListType = "9";

// One row of the option grid.
struct SettingOption {
    std::string name;
    std::string value;
    // The option kind digit ("2" number, "3" text, "4" file, "5" picture, "8" colour, "9" choices).
    std::string type;

    friend bool operator==(const SettingOption&, const SettingOption&) = default;
};

// A title and its options; a page with no options and no title is empty.
struct SettingsPage {
    std::string title;
    std::vector<SettingOption> options;

    friend bool operator==(const SettingsPage&, const SettingsPage&) = default;
};

// The page text: the title, then "|" name "|" value "|" type for each option,
// cut to kSettingsPageMax characters.
std::string BuildSettingsPage(const SettingsPage& page);

// Reads a page: the first field is the title, the following fields come in
// threes. A last option cut short keeps what it has; its missing fields are empty.
SettingsPage ParseSettingsPage(std::string_view text);

// The value an option sends back: for a choice list, the text before the first
// ";"; otherwise the value as it is.
std::string AppliedValue(const SettingOption& option);

// The SettingsApplied text: each option's applied value followed by "|", cut to
// kSettingsValuesMax characters.
std::string BuildSettingsValues(std::span<const SettingOption> options);

// The values in page order: split at every "|"; an empty piece between two bars
// counts, a bar at the very end adds no piece, and a text without bars is one value.
std::vector<std::string> ParseSettingsValues(std::string_view text);

}  // namespace tesmo::protocol
