/*
 * Checks the parser for motion texts, which are key:number pieces separated by bars. A bad piece
 * is skipped without spoiling its neighbours.
 */
#include "shared/protocol/motion_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tesmo::protocol {
namespace {

TEST(Motion, ParseSpeeds) {
    struct Case {
        const char* name;
        std::string text;
        MotionSpeeds speeds;
    };
    // Speeds in field order: roll, turn, pitch spin; X, Y, Z drift.
    const Case cases[] = {
        {"one spin", "rxs:90", {90.0, {}, {}, {}, {}, {}}},
        {"all six keys",
         "rxs:1.5|rys:-2|rzs:3e1|dxs:0|dys:.5|dzs:+4",
         {1.5, -2.0, 30.0, 0.0, 0.5, 4.0}},
        {"bad pieces are skipped",
         "rxs:abc|rys:2|dzs|:5|speed:9|dxs:1.5x|dys:|rzs:7",
         {{}, 2.0, 7.0, {}, {}, {}}},
        {"keys are case-sensitive", "RXS:5|rys:1", {{}, 1.0, {}, {}, {}, {}}},
        {"leading blanks in the number are read", "rys: 45", {{}, 45.0, {}, {}, {}, {}}},
        {"trailing text after the number is not", "rys:45 ", {}},
        {"last valid piece of a repeated key wins",
         "rxs:1|rxs:bad|rxs:3",
         {3.0, {}, {}, {}, {}, {}}},
        {"comma is no decimal point", "rxs:1,5", {}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseMotion(c.text), c.speeds);
    }
}

}  // namespace
}  // namespace tesmo::protocol
