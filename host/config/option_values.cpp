/*
 * Cuts and rebuilds the value text of an option without keeping any state: WithCurrentChoice puts
 * a picked text in front of what ChoicesOf finds, and ReadColourText turns decimal text into a
 * colour.
 */
#include "host/config/option_values.h"

#include <charconv>

namespace tesmo {

bool IsPathOption(std::string_view kind) {
    return kind == kFileOption || kind == kPictureOption || kind == kViewOption;
}

std::string CurrentChoice(std::string_view value) {
    return std::string(value.substr(0, value.find(';')));
}

std::vector<std::string> ChoicesOf(std::string_view value) {
    std::vector<std::string> choices;
    std::size_t start = value.find(';');
    // "a;;b" gives an empty choice and "b", while "a;b;" stops after "b".
    while (start != std::string_view::npos && start + 1 < value.size()) {
        const std::size_t end = value.find(';', start + 1);
        choices.emplace_back(value.substr(
            start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1));
        start = end;
    }
    return choices;
}

// Picking "a" in "b;a;b" gives "a;a;b"; the old current value is dropped.
std::string WithCurrentChoice(std::string_view value, std::string_view picked) {
    std::string text(picked);
    for (const std::string& choice : ChoicesOf(value)) {
        text += ';';
        text += choice;
    }
    return text;
}

std::optional<std::uint32_t> ReadColourText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // from_chars takes no leading plus, so it is removed here; "+-5" must fail rather than pass as
    // -5.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // "12x" stops early and a number beyond 32 bits reports an error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    // Negative values are system colour indexes elsewhere; only the RGB bytes are drawn.
    return static_cast<std::uint32_t>(number) & 0xFFFFFFu;
}

}  // namespace tesmo
