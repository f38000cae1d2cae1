// Where an area window opens for the frame its settings saved, on the screens
// present now.

#include <gtest/gtest.h>

#include <QList>
#include <QRect>

#include "host/area/saved_frame.h"

namespace tesmo {
namespace {

// A frame that touches a screen and fits keeps its place, even when it hangs over an edge. One
// that lies on no screen is centred on the primary: left 0 + (1280 - 400) / 2 = 440, top 24 +
// (1000 - 300) / 2 = 374, where 24 is the height of the panel.
TEST(SavedFrame, KeptWhenOnAScreenAndNotTooLarge) {
    // A 1280 x 1024 primary screen with a panel along its top, and a second
    // screen to its right.
    const QRect primary(0, 24, 1280, 1000);
    // It begins at x 1280, where the primary ends, so the two together are 2304 wide and a frame
    // of 1600 fits across them.
    const QRect right(1280, 0, 1024, 768);
    const struct {
        const char* name;
        QRect saved;
        QList<QRect> screens;
        // An index into screens, not a screen number: with {right, primary} it must be 1. An index
        // outside the list, such as -1 or 3, leaves the saved frame unchanged.
        int primaryIndex;
        QRect expected;
    } cases[] = {
        {"OnThePrimaryScreen", {110, 120, 400, 300}, {primary}, 0, {110, 120, 400, 300}},
        {"HangingOverAnEdgeStaysWhereTheUserLeftIt",
         {1100, 900, 400, 300},
         {primary},
         0,
         {1100, 900, 400, 300}},
        {"WiderThanOneScreenButAcrossTwo",
         {800, 100, 1600, 500},
         {primary, right},
         0,
         {800, 100, 1600, 500}},
        {"OnTheSecondScreen", {1400, 100, 400, 300}, {primary, right}, 0, {1400, 100, 400, 300}},
        {"TooSmallBecomesTheFallbackSquareWhereItWas",
         {110, 120, 10, 300},
         {primary},
         0,
         {110, 120, kAreaFallbackSide, kAreaFallbackSide}},
        {"UnpluggedScreenCentresOnThePrimary",
         {3000, 200, 400, 300},
         {primary},
         0,
         {440, 374, 400, 300}},
        {"ThePrimaryIsTheOneNamedNotTheFirst",
         {-2000, 200, 400, 300},
         {right, primary},
         1,
         {440, 374, 400, 300}},
        {"HugeFrameFillsThePrimaryScreen", {0, 0, 30000, 30000}, {primary}, 0, primary},
        {"HugeFrameOffEveryScreenFillsThePrimaryScreen",
         {40000, 40000, 30000, 30000},
         {primary},
         0,
         primary},
        {"TooHighOnlyKeepsItsWidthAndComesInside",
         {100, 500, 400, 3000},
         {primary},
         0,
         {100, 24, 400, 1000}},
        {"TooWideMovesLeftJustEnough", {900, 100, 1400, 300}, {primary}, 0, {0, 100, 1280, 300}},
        {"AScreenSmallerThanTheSmallestWindowKeepsTheSmallestSize",
         {3000, 3000, 400, 300},
         {QRect(0, 0, 50, 40)},
         0,
         {-8, -13, kAreaMinimumSide, kAreaMinimumSide}},
        {"NoScreensKnownLeavesTheFrame", {5000, 5000, 400, 300}, {}, -1, {5000, 5000, 400, 300}},
        {"APrimaryOutOfRangeLeavesTheFrame",
         {0, 0, 30000, 30000},
         {primary},
         3,
         {0, 0, 30000, 30000}},
    };
    // An oversized side is cut to the screen and the frame then moved only as far as needed: 1400
    // wide at 900 becomes 1280 wide at 0, while its top stays at 100. The smallest side wins over
    // the screen size, which is why centring on the 50 x 40 screen gives a negative left and top.
    for (const auto& c : cases) {
        EXPECT_EQ(FitSavedFrame(c.saved, c.screens, c.primaryIndex), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace tesmo
