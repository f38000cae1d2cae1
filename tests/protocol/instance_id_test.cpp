/*
 * Checks how a command line is split into an instance id and the text that remains. The id follows
 * the first "/#" marker and runs as long as its characters are valid; if that yields nothing, an
 * id is drawn from the caller's generator. Fixed seeds keep the runs repeatable.
 */
#include "shared/protocol/instance_id.h"

#include <gtest/gtest.h>

#include <string>

namespace tesmo::protocol {
namespace {

// Tests the form only, length and alphabet, since the drawn characters themselves are not
// predictable from the command line.
bool IsRandomId(const std::string& id) {
    return id.size() == kRandomInstanceIdLength &&
           id.find_first_not_of(kInstanceIdAlphabet) == std::string::npos;
}

TEST(InstanceId, IdNamedOnTheCommandLine) {
    struct Case {
        const char* name;
        std::string commandLine;
        std::string id;
        std::string rest;
    };
    // Only the marker and the id are taken out, and the blanks around them stay: "tesob /#Q7
    // calcT1.gkv " keeps two blanks in the middle. In "/#AB12x" the lower-case x is no id
    // character, so it ends the id and remains in the text.
    const Case cases[] = {
        {"lower-case letter ends the id and stays", "/opt/tesob clockT1.gkv /#AB12x", "AB12",
         "/opt/tesob clockT1.gkv x"},
        {"id in the middle", "tesob /#Q7 calcT1.gkv ", "Q7", "tesob  calcT1.gkv "},
        {"question marks become blanks", "tesob?calcT1.gkv?/#ZZ9?", "ZZ9", "tesob calcT1.gkv  "},
        {"only the first marker counts", "a /#X1 /#Y2", "X1", "a  /#Y2"},
        {"slash without hash is no marker", "a /X1 #Y2", "", "a /X1 #Y2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(1);
        const Registration r = SplitInstanceId(c.commandLine, random);
        // An empty id in the table stands for "no id named", where a random one is expected.
        if (c.id.empty()) {
            EXPECT_TRUE(IsRandomId(r.instanceId)) << r.instanceId;
        } else {
            EXPECT_EQ(r.instanceId, c.id);
        }
        EXPECT_EQ(r.commandLine, c.rest);
    }
}

TEST(InstanceId, EmptyIdIsDrawnAtRandom) {
    struct Case {
        const char* name;
        std::string commandLine;
        std::string rest;
    };
    // A marker is removed even if no valid id follows it. "tesob /#abc" therefore becomes "tesob
    // abc" and still gets a random id.
    const Case cases[] = {
        {"no marker", "tesob calcT1.gkv", "tesob calcT1.gkv"},
        {"marker with nothing valid after it keeps the rest", "tesob /#abc", "tesob abc"},
        {"marker at the very end is removed", "tesob /#", "tesob "},
        {"empty command line", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(42);
        const Registration r = SplitInstanceId(c.commandLine, random);
        EXPECT_TRUE(IsRandomId(r.instanceId)) << r.instanceId;
        EXPECT_EQ(r.commandLine, c.rest);
    }
}

// Equal seeds give equal ids, so nothing but the generator feeds the draw. The second draw from
// the first generator differs because the call advances the caller's object, not a copy.
TEST(InstanceId, RandomIdsComeFromTheGivenGenerator) {
    std::mt19937 first(7);
    std::mt19937 second(7);
    const std::string a = SplitInstanceId("x", first).instanceId;
    EXPECT_EQ(a, SplitInstanceId("x", second).instanceId);
    EXPECT_NE(a, SplitInstanceId("x", first).instanceId) << "the generator moves on";
}

}  // namespace
}  // namespace tesmo::protocol
