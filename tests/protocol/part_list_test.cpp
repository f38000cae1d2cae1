/*
 * Checks the bar-separated list that gives parts their numbers. A part's number is its place in
 * the list, counted from 1, with 0 for a name that is absent. Building, parsing and looking up
 * must agree on these places, even if the list has to be shortened to fit the exchange block.
 */
#include "shared/protocol/part_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/protocol/exchange_block.h"

namespace tesmo::protocol {
namespace {

TEST(PartList, BuildParseAndLookUp) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::string list;
    };
    // Empty and repeated names must not be dropped or merged, since every later part would then
    // move to a lower number.
    const Case cases[] = {
        {"no parts", {}, "|"},
        {"clock parts", {"disk", "gl_hour", "label"}, "|disk|gl_hour|label|"},
        {"repeated and empty names keep their places", {"a", "", "a", "b"}, "|a||a|b|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildPartList(c.names), c.list);
        EXPECT_EQ(ParsePartList(c.list), c.names);
    }
}

TEST(PartList, PartNumberOfName) {
    struct Case {
        const char* name;
        std::string list;
        std::string part;
        std::int32_t number;
    };
    // Names are compared whole, so "din1" passes over "din10" and is found at 2. Each bar but the
    // closing one opens an entry: "|a||b|" holds a, an empty name and b, which puts the empty name
    // at 2, while "|a|" has no empty entry.
    const Case cases[] = {
        {"second entry", "|disk|gl_hour|label|", "gl_hour", 2},
        {"last entry", "|disk|gl_hour|label|", "label", 3},
        {"absent name", "|disk|gl_hour|label|", "hand", 0},
        {"no prefix match", "|din10|din1|", "din1", 2},
        {"first of repeated names wins", "|a|b|a|", "a", 1},
        {"empty name finds the first empty entry", "|a||b|", "", 2},
        {"the closing bar opens no empty entry", "|a|", "", 0},
        {"empty list", "|", "a", 0},
        {"case matters", "|Disk|", "disk", 0},
        {"text before the first bar is no entry", "junk|a|", "junk", 0},
        {"a last entry cut short still counts", "|a|bc", "bc", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PartNumberOf(c.list, c.part), c.number);
    }
}

TEST(PartList, LongListIsCutAtAWholeEntryThatFitsTheBlock) {
    // 301 names of 30 characters make a list of 1 + 301 * 31 = 9332 characters.
    std::vector<std::string> names;
    for (int i = 0; i < 301; ++i) {
        std::string name = "part" + std::to_string(i);
        // Padding to one length makes each entry exactly 31 characters with its bar, so the number
        // of entries that fit can be calculated.
        name.resize(30, 'x');
        names.push_back(name);
    }
    const std::string list = BuildPartList(names);
    ASSERT_LE(list.size() + 1, kExchangeBlockSize) << "with its NUL the list fits the block";
    ASSERT_EQ(list.back(), '|');
    const std::vector<std::string> parsed = ParsePartList(list);
    // The opening bar and the NUL take 2 bytes of the block, and the rest is divided by 31
    // characters per entry.
    ASSERT_EQ(parsed.size(), (kExchangeBlockSize - 2) / 31);
    EXPECT_EQ(parsed, std::vector<std::string>(names.begin(), names.begin() + parsed.size()));

    // Written and read through the block, the numbers still match the model's.
    BlockBuffer block{};
    WriteCText(block, list);
    // Index 100 is part 101 because numbers start at 1. The last name was cut from the list and so
    // counts as absent.
    EXPECT_EQ(PartNumberOf(ReadCText(block), names[100]), 101);
    EXPECT_EQ(PartNumberOf(ReadCText(block), names.back()), 0);
}

TEST(PartList, StopsAtTheFirstEntryThatDoesNotFit) {
    // A shorter name after a long one must not move up into its place.
    const std::vector<std::string> names = {"ab", std::string(20, 'l'), "c"};
    // "|ab|" has 4 characters and the long name would need 21 more. "c" would still fit within 10,
    // but it would then become part 2 instead of 3.
    EXPECT_EQ(BuildPartList(names, 10), "|ab|");
    // The limit counts the characters of the list and may be reached exactly. One less, and only
    // the opening bar is left.
    EXPECT_EQ(BuildPartList(names, 4), "|ab|");
    EXPECT_EQ(BuildPartList(names, 3), "|");
}

}  // namespace
}  // namespace tesmo::protocol
