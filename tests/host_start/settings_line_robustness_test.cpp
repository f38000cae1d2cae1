// Settings lines made of random bytes drawn mostly from the characters the
// reader cares about: it must never crash or read past a line, and what it
// sets must stay within what a line can express.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/start/settings_file.h"

namespace tesmo {
namespace {

std::string RandomLine(std::mt19937& rng) {
    static const std::string kPrefixes[] = {"COORD",  "FSCR",   "BKCLR",    "HIDEPANEL1",
                                            "DIRPIC", "SKINID", "DEMOTMOB", ""};
    static const std::string kAlphabet = "0123456789-+.,=eE  \t;[_aZ\r\x80\xff";
    std::uniform_int_distribution<std::size_t> prefix(0, std::size(kPrefixes) - 1);
    std::uniform_int_distribution<std::size_t> letter(0, kAlphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::string line = kPrefixes[prefix(rng)];
    for (int i = length(rng); i > 0; --i) {
        line += i % 7 == 0 ? static_cast<char>(anyByte(rng)) : kAlphabet[letter(rng)];
    }
    return line;
}

TEST(SettingsLineRobustness, RandomLinesKeepFramesAndFlagsInRange) {
    std::mt19937 rng(20261215);
    for (int round = 0; round < 20000; ++round) {
        const std::string line = RandomLine(rng);
        Settings s;
        CentreWindowRects(s, 800, 600);
        // A heap block of exactly the line's bytes, so reading past it shows under ASan.
        const std::vector<char> bytes(line.begin(), line.end());
        ApplySettingsLine(s, std::string_view(bytes.data(), bytes.size()));
        for (int n = 0; n <= kSettingsWindows; ++n) {
            const WindowFrame& f = s.WindowRects[n];
            if (n == 0 || n > 9) {
                // Only the digits 1 to 9 name a window.
                ASSERT_EQ(f, (WindowFrame{250, 150, 300, 300})) << line;
                ASSERT_EQ(s.FullScreenAtStart[n], 0) << line;
            } else {
                // The scanner reads only unsigned digit runs.
                ASSERT_TRUE(f.left >= 0 && f.top >= 0 && f.width >= 0 && f.height >= 0) << line;
            }
        }
    }
}

}  // namespace
}  // namespace tesmo
