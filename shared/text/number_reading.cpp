/*
 * Reads decimal numbers from text and rounds doubles to 32-bit integers. The reader first scans by
 * hand to find where the number ends, then hands just that stretch to from_chars, which ignores
 * the locale.
 */
#include "shared/text/number_reading.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tesmo {

double ReadNumber(std::string_view text) {
    std::size_t used = 0;
    return ReadNumber(text, used);
}

double ReadNumber(std::string_view text, std::size_t& used) {
    used = 0;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    // The sign is taken here because from_chars does not accept a leading plus.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissa = i;
    auto digitsFrom = [&](std::size_t k) {
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
            ++k;
        }
        return k;
    };
    std::size_t end = digitsFrom(i);
    bool any = end > i;
    if (end < text.size() && text[end] == '.') {
        const std::size_t frac = digitsFrom(end + 1);
        // Needs a digit on at least one side of the point: "5." and ".5" are numbers, "." is not.
        if (any || frac > end + 1) {
            any = true;
            end = frac;
        }
    }
    if (!any) {
        // used is still 0 here, even after blanks or a sign, which tells "no number" from a real
        // 0.
        return 0.0;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t k = end + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
            ++k;
        }
        const std::size_t expEnd = digitsFrom(k);
        // An exponent without digits is left unread, so "2em" gives 2 with used at 1.
        if (expEnd > k) {
            end = expEnd;
        }
    }
    double value = 0.0;
    std::from_chars(text.data() + mantissa, text.data() + end, value);
    used = end;
    return negative ? -value : value;
}

std::int32_t RoundToInt(double value) {
    // NaN fails both limit comparisons below and would reach the cast.
    if (std::isnan(value)) {
        return 0;
    }
    const double r = std::nearbyint(value);
    // The limits are checked as doubles first, since casting a value outside the integer's range
    // is undefined.
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(r);
}

}  // namespace tesmo
