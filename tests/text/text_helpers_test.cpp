// The shared text helpers: the splitting rule, the number readers, rounding,
// the line splitter and the random name makers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shared/text/number_reading.h"
#include "shared/text/path_checks.h"
#include "shared/text/random_text.h"
#include "shared/text/text_helpers.h"
#include "shared/text/text_lines.h"
#include "tests/host_start/temp_folder.h"

namespace tesmo {
namespace {

using Pieces = std::vector<std::string>;

// A separator ends the piece before it instead of standing between two pieces. Text after the last
// separator therefore counts only if there is some: "a," gives one piece, "," gives one empty
// piece, and an empty text gives none.
TEST(SplitText, Rule) {
    const struct {
        const char* name;
        const char* text;
        // Each character here is a separator by itself, not part of one longer delimiter. With "
        // ,", the text "1, 2" ends a piece at the comma and another at the space, which leaves an
        // empty piece in the middle.
        const char* separators;
        Pieces pieces;
    } cases[] = {
        {"EmptyTextHasNoPieces", "", ",", {}},
        {"TwoPieces", "a,b", ",", {"a", "b"}},
        {"LeadingSeparatorGivesEmptyFirst", ",a", ",", {"", "a"}},
        {"AdjacentSeparatorsGiveEmptyPiece", "a,,b", ",", {"a", "", "b"}},
        {"TrailingSeparatorGivesNoEmptyLast", "a,", ",", {"a"}},
        {"LoneSeparatorGivesOneEmptyPiece", ",", ",", {""}},
        {"TwoCommasGiveTwoEmptyPieces", ",,", ",", {"", ""}},
        {"AnySeparatorOfTheSetEndsAPiece", "1, 2", " ,", {"1", "", "2"}},
        {"NoSeparatorIsOnePiece", "abc", "|", {"abc"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitText(c.text, c.separators), c.pieces) << c.name;
    }
}

// In "ab|cde" the bar holds position 3, so the second piece starts at 4; a zero-based index would
// be 3.
TEST(SplitPositions, PositionsCountFromOne) {
    const std::vector<TextPiece> p = SplitPositions("ab|cde", "|");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].start, 1);
    EXPECT_EQ(p[0].length, 2);
    EXPECT_EQ(p[1].start, 4);
    EXPECT_EQ(p[1].length, 3);
}

// The comma at index 10 is position 11, so the second piece starts at 12. It would run to position
// 70000, but its length is cut to 65524 so that its last character is at 65535.
TEST(SplitPositions, LongTextStopsAtLastNameablePosition) {
    std::string text(70000, 'x');
    text[10] = ',';
    const std::vector<TextPiece> p = SplitPositions(text, ",");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].start, 12);
    EXPECT_EQ(p[1].start + p[1].length - 1, 65535);
}

// The text is passed by reference and loses the digits read together with whatever stood before
// them. A minus sign is skipped like any other non-digit, so "-12" reads as 12. Running out of
// digits gives nullopt, which a caller can tell from a number that is zero.
TEST(NextUnsigned, ReadsSuccessiveRunsAndConsumesText) {
    std::string text = "-12,7";
    EXPECT_EQ(NextUnsigned(text), 12);
    EXPECT_EQ(text, ",7");
    EXPECT_EQ(NextUnsigned(text), 7);
    EXPECT_EQ(text, "");
    EXPECT_EQ(NextUnsigned(text), std::nullopt);
}

TEST(NextUnsigned, Failures) {
    const struct {
        const char* name;
        std::string text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"NoDigits", "abc, -", std::nullopt},
        {"LeadingZeros", "x007", 7},
        {"LargestInteger", "2147483647", 2147483647},
        {"PastIntegerRangeFails", "2147483648", std::nullopt},
        {"FiftyDigitLimitFails", std::string(60, '1'), std::nullopt},
    };
    for (const auto& c : cases) {
        // NextUnsigned eats its argument, and the table rows are const, so each case works on a
        // copy.
        std::string text = c.text;
        EXPECT_EQ(NextUnsigned(text), c.value) << c.name;
        // Holds for failures too: a run of digits that is too large is consumed, so a caller
        // reading on does not meet its remaining digits as a new number.
        EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos) << c.name;
    }
}

// The longest start of the text that forms a number is read, and the rest is left to the caller.
// An exponent without digits does not belong to it, so "7e+" gives 7 with one character used.
// Skipped blanks count as used: "  -3.5" uses 6.
TEST(ReadNumber, Forms) {
    const struct {
        const char* text;
        double value;
        std::size_t used;
    } cases[] = {
        {"12", 12, 2},    {"  -3.5", -3.5, 6},  {"+.5", 0.5, 3}, {"5.", 5, 2},
        {"1e3", 1000, 3}, {"2.5E-1x", 0.25, 6}, {"7e", 7, 1},    {"7e+", 7, 1},
        {"12abc", 12, 2}, {"1.2.3", 1.2, 3},    {"", 0, 0},      {"abc", 0, 0},
        {"-", 0, 0},      {".", 0, 0},          {"\t4", 4, 2},   {"1,5", 1, 1},
    };
    for (const auto& c : cases) {
        // No row expects 99, so a reader that leaves the count untouched, above all when it finds
        // no number, fails the check.
        std::size_t used = 99;
        EXPECT_DOUBLE_EQ(ReadNumber(c.text, used), c.value) << '"' << c.text << '"';
        EXPECT_EQ(used, c.used) << '"' << c.text << '"';
    }
}

// A half goes to the even neighbour, so 1.5 and 2.5 both give 2. Values beyond the integer range
// stop at its nearest end, and NaN gives 0.
TEST(RoundToInt, HalvesGoToEven) {
    const struct {
        double value;
        // The lowest integer is spelled -2147483647 - 1 in the table because 2147483648 does not
        // fit an int, and the minus sign would be applied to a wider type.
        std::int32_t rounded;
    } cases[] = {
        {0.4, 0},
        {0.5, 0},
        {0.6, 1},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {-0.6, -1},
        {3e10, 2147483647},
        {-3e10, -2147483647 - 1},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
    }
}

// Trimming stops at the first character that is not a space, so the tab and the trailing space
// stay. Upper-casing changes a to z alone; the byte 0xe4 passes through unchanged.
TEST(TextCase, TrimAndUpperCase) {
    EXPECT_EQ(TrimLeadingSpaces("  \tx "), "\tx ");
    EXPECT_EQ(TrimLeadingSpaces("   "), "");
    EXPECT_EQ(UpperCaseText("abz-AZ09\xe4"), "ABZ-AZ09\xe4");
}

TEST(RandomNames, LettersAndSyllablesDrawFromTheirSets) {
    const std::string consonants = "BCDFGHJKLMNPQRSTVWXYZ";
    const std::string vowels = "AEIOU";
    // The seed differs between runs, so the checks below must hold for whatever is drawn.
    RandomSource random = FreshRandomSource();
    for (int round = 0; round < 200; ++round) {
        const std::string letters = RandomLetters(random, 10);
        ASSERT_EQ(letters.size(), 10u);
        for (char c : letters) {
            ASSERT_TRUE(c >= 'A' && c <= 'Z') << letters;
        }
        const std::string syllables = RandomSyllables(random, 5);
        ASSERT_EQ(syllables.size(), 5u);
        for (std::size_t i = 0; i < syllables.size(); ++i) {
            // Even indexes hold consonants and odd ones vowels, so a length of 5 ends on a
            // consonant, half way through a syllable.
            const std::string& set = i % 2 == 0 ? consonants : vowels;
            ASSERT_NE(set.find(syllables[i]), std::string::npos) << syllables;
        }
    }
    EXPECT_EQ(RandomLetters(random, 0), "");
}

TEST(RandomNames, SourcesAreTheCallersOwn) {
    // Two sources seeded alike draw alike whatever else draws meanwhile: no
    // hidden engine is shared between callers.
    RandomSource first(7);
    RandomSource second(7);
    RandomSource other(8);
    const std::string a = RandomLetters(first, 12);
    // Drawing here, between the two draws that are compared, would shift the second one if the
    // sources shared an engine.
    RandomLetters(other, 50);
    EXPECT_EQ(RandomLetters(second, 12), a);
    RandomSource freshOne = FreshRandomSource();
    RandomSource freshTwo = FreshRandomSource();
    // Twelve letters allow about 9.5e16 names, so two independent sources practically cannot match
    // by luck.
    EXPECT_NE(RandomLetters(freshOne, 12), RandomLetters(freshTwo, 12))
        << "fresh sources made in the same instant must still differ";
}

// The two modes differ only in a carriage return without a line feed after it. "a\r\r\n" is one
// line "a\r" when it stays in the line, but "a" and an empty line when it ends one. A carriage
// return and line feed together count as one line end in both.
TEST(SplitLines, EachFormatsRule) {
    using Lines = std::vector<std::string>;
    constexpr auto kStays = LoneCarriageReturn::StaysInLine;
    constexpr auto kEnds = LoneCarriageReturn::EndsLine;
    const struct {
        const char* name;
        // A view with an explicit length can hold a NUL; built from a bare literal it would stop
        // there.
        std::string_view text;
        LoneCarriageReturn loneCr;
        Lines lines;
    } cases[] = {
        {"EmptyTextHasNoLines", "", kStays, {}},
        {"EmptyTextHasNoLinesEither", "", kEnds, {}},
        {"CrLfAndLfBothEndLines", "a\r\nb\n\nc", kStays, {"a", "b", "", "c"}},
        {"FinalLineEndAddsNoEmptyLine", "a\r\n", kStays, {"a"}},
        {"LoneLineFeedIsOneEmptyLine", "\n", kStays, {""}},
        {"LoneCrStaysInsideAFileLine", "a\rb\r\nc", kStays, {"a\rb", "c"}},
        {"OnlyTheCrBeforeTheLfIsDropped", "a\r\r\n", kStays, {"a\r"}},
        {"CrClosingTheTextIsDropped", "a\nb\r", kStays, {"a", "b"}},
        {"LoneCrEndsACopyDataLine", "a\rb\r\nc", kEnds, {"a", "b", "c"}},
        {"CrCrLfIsTwoCopyDataLines", "a\r\r\n", kEnds, {"a", ""}},
        {"LfCrIsTwoCopyDataLineEnds", "a\n\rb", kEnds, {"a", "", "b"}},
        {"NulIsAnOrdinaryCharacter",
         std::string_view("a\0b\n", 4),
         kStays,
         {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLines(c.text, c.loneCr), c.lines) << c.name;
    }
}

TEST(DirectoryExists, OnlyFolders) {
    testing::TempFolder folder;
    const std::string file = folder.Write("f", "x");
    EXPECT_TRUE(DirectoryExists(folder.Path()));
    // Being there is not enough: the file was just written, yet it must not pass as a folder.
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(DirectoryExists(folder.Path() + "none"));
    EXPECT_FALSE(DirectoryExists(""));
}

}  // namespace
}  // namespace tesmo
