/*
 * Reads script arguments as numbers and keeps them by position across lines. Store saves each
 * argument's text and passes it through ReadScriptNumber, replacing the slot's integer just when
 * that succeeds. Int, Text and SetInt take 1-based slot numbers and check the range before
 * indexing.
 */
#include "host/paint/script/argument_slots.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "shared/text/number_reading.h"

namespace tesmo::paint {

namespace {

bool OnlyBlanks(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

std::optional<std::int32_t> ReadScriptNumber(std::string_view text) {
    std::size_t used = 0;
    const double value = ReadNumber(text, used);
    if (used == 0 || !OnlyBlanks(text.substr(used))) {
        return std::nullopt;
    }
    // ReadNumber reads an out-of-range number as 0; here it is not a valid number.
    std::string_view digits = text.substr(0, used);
    // from_chars takes neither leading blanks nor a plus sign, so they are skipped. The min covers
    // a text with nothing else in it, where the search gives npos.
    digits.remove_prefix(std::min(digits.find_first_not_of(" \t+-"), digits.size()));
    double check = 0.0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), check).ec != std::errc()) {
        return std::nullopt;
    }
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    // Going through float loses digits beyond single precision: 16777217 becomes 16777216.
    return RoundToInt(static_cast<double>(static_cast<float>(value)));
}

std::optional<std::int32_t> ReadScriptInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Without this digit check from_chars would take a second minus, so "--5" would pass.
    if (i == text.size() || text[i] < '0' || text[i] > '9') {
        return std::nullopt;
    }
    // 64 bits hold 2147483648 until the sign is applied, which lets the lowest 32-bit value
    // through.
    std::int64_t value = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) {
        return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

bool ArgumentSlots::Store(const std::vector<std::string>& arguments) {
    const std::size_t n = std::min<std::size_t>(arguments.size(), kArgumentSlots);
    bool firstValid = false;
    for (std::size_t k = 0; k < n; ++k) {
        // After arguments 10 and 20, a line with just "x" leaves text "x" and integer 10 in slot
        // 1, and slot 2 untouched.
        texts_[k] = arguments[k];
        const std::optional<std::int32_t> number = ReadScriptNumber(arguments[k]);
        if (number) {
            ints_[k] = *number;
        }
        if (k == 0) {
            firstValid = number.has_value();
        }
    }
    return firstValid;
}

std::int32_t ArgumentSlots::Int(int k) const {
    return k >= 1 && k <= kArgumentSlots ? ints_[k - 1] : 0;
}

const std::string& ArgumentSlots::Text(int k) const {
    static const std::string kEmpty;
    return k >= 1 && k <= kArgumentSlots ? texts_[k - 1] : kEmpty;
}

// Leaves the slot's text as it was, so text and integer can differ afterwards.
void ArgumentSlots::SetInt(int k, std::int32_t value) {
    if (k >= 1 && k <= kArgumentSlots) {
        ints_[k - 1] = value;
    }
}

}  // namespace tesmo::paint
