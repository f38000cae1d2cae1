/*
 * Carries a settings page to the dialog as text and the chosen values back. Both directions rely
 * on position alone: options come in threes after the title, and values follow the order of the
 * options. Both builders cut their text to a fixed length, which can fall inside a field.
 */
#include "shared/protocol/settings_page.h"

#include "shared/text/text_helpers.h"

namespace tesmo::protocol {

namespace {

std::string CutTo(std::string text, std::size_t maxLength) {
    // Without this test, resize would pad a shorter text with NUL characters.
    if (text.size() > maxLength) {
        text.resize(maxLength);
    }
    return text;
}

}  // namespace

std::string BuildSettingsPage(const SettingsPage& page) {
    std::string text = page.title;
    for (const SettingOption& option : page.options) {
        text += '|' + option.name + '|' + option.value + '|' + option.type;
    }
    return CutTo(std::move(text), kSettingsPageMax);
}

SettingsPage ParseSettingsPage(std::string_view text) {
    const std::vector<std::string> fields = SplitText(text, "|");
    SettingsPage page;
    if (fields.empty()) {
        return page;
    }
    page.title = fields[0];
    // Each step starts at a name, so "T|Size|5" yields one option with value "5" and an empty
    // type.
    for (std::size_t i = 1; i < fields.size(); i += 3) {
        SettingOption option;
        option.name = fields[i];
        if (i + 1 < fields.size()) {
            option.value = fields[i + 1];
        }
        if (i + 2 < fields.size()) {
            option.type = fields[i + 2];
        }
        page.options.push_back(std::move(option));
    }
    return page;
}

std::string AppliedValue(const SettingOption& option) {
    if (option.type == kChoiceListType) {
        // "red;red;blue" gives "red"; without a ";" find returns npos and substr keeps the whole
        // value.
        return option.value.substr(0, option.value.find(';'));
    }
    return option.value;
}

std::string BuildSettingsValues(std::span<const SettingOption> options) {
    std::string text;
    for (const SettingOption& option : options) {
        text += AppliedValue(option);
        // The bar closes each value rather than separating them, so an empty last value still
        // counts when read back: "a||" is "a" and an empty text.
        text += '|';
    }
    return CutTo(std::move(text), kSettingsValuesMax);
}

std::vector<std::string> ParseSettingsValues(std::string_view text) {
    return SplitText(text, "|");
}

}  // namespace tesmo::protocol
