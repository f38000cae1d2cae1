/*
 * Cuts, converts and draws the small pieces of text the host works with. SplitText copies out the
 * ranges that SplitPositions finds, and both ReadNumber forms share one hand-written scan that
 * settles where a number ends before std::from_chars converts it. NextUnsigned eats the text it is
 * given, so repeated calls walk through it. The random helpers draw from the single engine in
 * RandomEngine, so a draw or a reseed alters what later draws return.
 */
#include "host/scene/text/text_helpers.h"

#include <chrono>
#include <charconv>
#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace tesmo {

std::vector<TextPiece> SplitPositions(std::string_view text, std::string_view separators) {
    std::vector<TextPiece> pieces;
    // The cap keeps start and length within the 16 bits of TextPiece. A separator at the last
    // position pushes its piece and ends the loop, so a start of 65536 is never stored.
    const std::size_t n = std::min<std::size_t>(text.size(), 65535);
    std::size_t start = 1;
    std::size_t length = 0;
    for (std::size_t pos = 1; pos <= n; ++pos) {
        const char c = text[pos - 1];
        // With "," as separator, "a,,b" gives {1,1}, {3,0} and {4,1}: neighbouring separators
        // yield an empty piece.
        if (separators.find(c) != std::string_view::npos) {
            pieces.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(length)});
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
    // The run is erased before it is checked, so a call that returns nullopt for too large a
    // number has still moved past it: "a99999999999b" leaves "b".
    text.erase(0, end);
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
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

namespace {
char PickFrom(std::string_view letters) {
    // letters must not be empty, or size() - 1 would wrap round to the largest index.
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    return letters[pick(RandomEngine())];
}
}  // namespace

std::string RandomLetters(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += PickFrom("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }
    return out;
}

std::string RandomSyllables(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += PickFrom(i % 2 == 0 ? "BCDFGHJKLMNPQRSTVWXYZ" : "AEIOU");
    }
    return out;
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::mt19937& RandomEngine() {
    // Built and seeded on the first call, then kept for the life of the program.
    static std::mt19937 engine(std::random_device{}());
    return engine;
}

void ReseedRandomFromClock() {
    RandomEngine().seed(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
}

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
    // The sign is taken here because std::from_chars accepts no leading plus.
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
        // A point needs a digit on at least one side, so ".5" and "5." are numbers and "." is not.
        if (any || frac > end + 1) {
            any = true;
            end = frac;
        }
    }
    if (!any) {
        return 0.0;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t k = end + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
            ++k;
        }
        const std::size_t expEnd = digitsFrom(k);
        // An exponent letter without digits behind it is left unread: "2em" gives 2 with used at
        // 1.
        if (expEnd > k) {
            end = expEnd;
        }
    }
    double value = 0.0;
    std::from_chars(text.data() + mantissa, text.data() + end, value);
    // used counts from the start of text, blanks and sign included: " -1.5e2x" gives -150 and 7.
    used = end;
    return negative ? -value : value;
}

std::int32_t RoundToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double r = std::nearbyint(value);
    // Clamping comes before the cast, since casting a double outside the target range is
    // undefined.
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(r);
}

}  // namespace tesmo
