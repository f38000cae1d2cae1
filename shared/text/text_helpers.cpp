/*
 * Cuts, scans and converts text by plain byte comparisons, so the locale plays no part. Splitting
 * takes two steps: one function finds the pieces as positions, the other copies them out. The
 * number scanner shortens the caller's own string, so repeated calls walk through its numbers.
 */
#include "shared/text/text_helpers.h"

#include <charconv>

namespace tesmo {

std::vector<TextPiece> SplitPositions(std::string_view text, std::string_view separators) {
    std::vector<TextPiece> pieces;
    const std::size_t n = std::min<std::size_t>(text.size(), 65535);
    std::size_t start = 1;
    std::size_t length = 0;
    // With ";" as separator, "a;;b" gives {1,1}, {3,0}, {4,1}: neighbouring separators yield an
    // empty piece, while an empty text yields none.
    for (std::size_t pos = 1; pos <= n; ++pos) {
        const char c = text[pos - 1];
        if (separators.find(c) != std::string_view::npos) {
            pieces.push_back(
                {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(length)});
            start = pos + 1;
            length = 0;
        } else {
            ++length;
            if (pos == n) {
                pieces.push_back(
                    {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(length)});
            }
        }
    }
    return pieces;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separators) {
    std::vector<std::string> out;
    for (const TextPiece& p : SplitPositions(text, separators)) {
        // Positions count from 1, substr from 0.
        out.emplace_back(text.substr(p.start - 1, p.length));
    }
    return out;
}

std::optional<std::int32_t> NextUnsigned(std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] < '0' || text[i] > '9')) {
        ++i;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    // Only the first 50 digits of a run are kept; the rest of the run is consumed.
    const std::string digits = text.substr(i, std::min<std::size_t>(end - i, 50));
    // Erasing comes before the checks, so a failed call consumes too: a text without digits ends
    // up empty, and an oversized run is skipped.
    text.erase(0, end);
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The result is signed: 2147483647 still fits, 2147483648 gives nullopt.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::string TrimLeadingSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string UpperCaseText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

}  // namespace tesmo
