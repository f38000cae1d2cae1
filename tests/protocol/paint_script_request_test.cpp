/*
 * Checks the paint script request in both directions between its three fields and one text joined
 * by bars.
 */
#include "shared/protocol/paint_script_request.h"

#include <gtest/gtest.h>

#include <string>

namespace tesmo::protocol {
namespace {

TEST(PaintScriptText, BuildAndParse) {
    struct Case {
        const char* name;
        PaintScriptRequest request;
        std::string text;
    };
    // A field is known only by its place. Empty fields at the end are left out with their bars,
    // but an empty picture before parameters keeps its bar, or "a=1" would be read as the picture.
    const Case cases[] = {
        {"all three fields",
         {"clockT1r.dat", "face.bmp", "ppr1=no;ppr2=yes;ppr3=yes"},
         "clockT1r.dat|face.bmp|ppr1=no;ppr2=yes;ppr3=yes"},
        {"script alone", {"panel.dat", "", ""}, "panel.dat"},
        {"parameters without a picture keep the empty field", {"s.dat", "", "a=1"}, "s.dat||a=1"},
        {"picture without parameters", {"s.dat", "p.jpg", ""}, "s.dat|p.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildPaintScriptText(c.request), c.text);
        EXPECT_EQ(ParsePaintScriptText(c.text), c.request);
    }
    // This holds for parsing only, as building never makes a fourth field: the extra piece is
    // dropped and not added to the parameters.
    EXPECT_EQ(ParsePaintScriptText("s.dat|p.jpg|a=1|extra"),
              (PaintScriptRequest{"s.dat", "p.jpg", "a=1"}));
    EXPECT_EQ(ParsePaintScriptText(""), PaintScriptRequest{});
}

}  // namespace
}  // namespace tesmo::protocol
