// Parameter substitution and argument reading: the text rules that decide what a
// script line says before anything is drawn.

#include <gtest/gtest.h>

#include "host/paint/script/argument_slots.h"
#include "host/paint/script/script_parameters.h"

namespace tesmo::paint {
namespace {

struct SubstitutionCase {
    const char* name;
    const char* parameters;
    const char* line;
    const char* expected;
};

TEST(ScriptParameters, Substitution) {
    // A replacement is searched again from the start of the line: with "ab=a", "abbb" becomes
    // "abb", then "ab", then "a". Entries run in order over the result of earlier ones, so A turns
    // into B and then C. A value that contains its own name would never finish that way, so "a=aa"
    // replaces each occurrence once.
    const SubstitutionCase cases[] = {
        {"conditional yes", "ppr1=no;ppr2=yes", "if ppr2 clear", "if yes clear"},
        {"conditional no", "ppr1=no;ppr2=yes", "if ppr1 clear", "if no clear"},
        {"every occurrence", "X=7", "line:X,X,X", "line:7,7,7"},
        {"entries in order", "A=B;B=C", "A", "C"},
        {"search restarts at the line start", "ab=a", "abbb", "a"},
        {"value keeps later equals signs", "v=1=2", "v", "1=2"},
        {"entry without equals does nothing", "ppr1;ppr2=yes", "ppr1 ppr2", "ppr1 yes"},
        {"empty name is left out", "=x;a=b", "a", "b"},
        {"names are case-sensitive", "ppr=yes", "PPR ppr", "PPR yes"},
        {"value containing its name ends", "a=aa", "a-a", "aa-aa"},
        {"value equal to its name ends", "a=a", "a", "a"},
        {"trailing separator", "ppr3=no;", "ppr3", "no"},
    };
    for (const SubstitutionCase& c : cases) {
        EXPECT_EQ(SubstituteParameters(c.line, ParseScriptParameters(c.parameters)), c.expected)
            << c.name;
    }
}

TEST(ScriptParameters, OnlyTheFirstFiftyEntriesCount) {
    std::string list;
    for (int i = 1; i <= 51; ++i) {
        // The underscore closes the name. Without it, p5 would also match the start of "p50" and
        // "p51" and spoil the check below.
        list += "p" + std::to_string(i) + "_=v;";
    }
    const std::vector<ScriptParameter> parsed = ParseScriptParameters(list);
    ASSERT_EQ(parsed.size(), kMaxScriptParameters);
    // Entry 50 is still replaced, while entry 51 was dropped and its name stays in the line.
    EXPECT_EQ(SubstituteParameters("p50_ p51_", parsed), "v p51_");
}

// One row: what a reader makes of a text.
struct ReadCase {
    // Both readers share this signature, so one table can drive them. An empty optional means the
    // text was refused, which keeps it apart from a real 0.
    std::optional<std::int32_t> (*reader)(std::string_view);
    const char* text;
    std::optional<std::int32_t> expected;
};

TEST(ScriptArguments, NumbersAndFontSizes) {
    const auto number = &ReadScriptNumber;
    const auto integer = &ReadScriptInteger;
    // 16777217 is 2^24 + 1, which a float can't hold, so it rounds to 16777216. 1e40 is too large
    // for a float, and 1e999 even for a double. The integer reader is stricter: it takes a leading
    // blank but refuses a trailing one, a fraction or an exponent, and 99999999999 doesn't fit 32
    // bits.
    const ReadCase cases[] = {
        {number, "12", 12},
        {number, "-7", -7},
        {number, "+7", 7},
        {number, "2.5", 2},  // halves go to the even neighbour
        {number, "3.5", 4},
        {number, "-2.5", -2},
        {number, " 9 ", 9},
        {number, "1e2", 100},
        {number, ".5", 0},
        {number, "16777217", 16777216},  // read in single precision
        {number, "", std::nullopt},
        {number, " ", std::nullopt},
        {number, "abc", std::nullopt},
        {number, "5x", std::nullopt},
        {number, "1,5", std::nullopt},
        {number, "1e40", std::nullopt},
        {number, "1e999", std::nullopt},
        {number, "-", std::nullopt},
        {integer, "12", 12},
        {integer, " 12", 12},
        {integer, "-3", -3},
        {integer, "12.5", std::nullopt},
        {integer, "", std::nullopt},
        {integer, "1e2", std::nullopt},
        {integer, "12 ", std::nullopt},
        {integer, "+", std::nullopt},
        {integer, "99999999999", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        // The table holds no case names, so comparing the pointer tells which reader failed.
        EXPECT_EQ(c.reader(c.text), c.expected)
            << (c.reader == number ? "number" : "integer") << " \"" << c.text << '"';
    }
}

TEST(ScriptArguments, SlotsKeepWhatLaterLinesLeaveOut) {
    ArgumentSlots slots;
    // The result follows the first argument: true here, false below for "x" and for an empty list.
    EXPECT_TRUE(slots.Store({"1", "2", "3"}));
    // An invalid first argument keeps the old integer but takes the new text.
    EXPECT_FALSE(slots.Store({"x", "", "30"}));
    // Slots count from 1. The empty second argument leaves the 2 in place, while the third is
    // still stored although the first was invalid.
    EXPECT_EQ(slots.Int(1), 1);
    EXPECT_EQ(slots.Text(1), "x");
    EXPECT_EQ(slots.Int(2), 2);
    EXPECT_EQ(slots.Int(3), 30);
    EXPECT_FALSE(slots.Store({}));
    EXPECT_EQ(slots.Int(3), 30);
    // Arguments past the last slot are dropped.
    std::vector<std::string> many(kArgumentSlots + 5, "4");
    EXPECT_TRUE(slots.Store(many));
    EXPECT_EQ(slots.Int(kArgumentSlots), 4);
    // Reading one past the last slot gives 0, not the 4 that was stored everywhere else.
    EXPECT_EQ(slots.Int(kArgumentSlots + 1), 0);
}

}  // namespace
}  // namespace tesmo::paint
