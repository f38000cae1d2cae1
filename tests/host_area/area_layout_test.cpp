// Bar placement, pointer zones and the auto-hiding bars of an area window.

#include <gtest/gtest.h>

#include "host/area/area_layout.h"
#include "host/area/pointer_zone.h"

namespace tesmo {
namespace {

// Bars and corners are 22 pixels thick and lie flush with the far edges, so their left or top is
// 300 - 22 = 278. The bottom bar covers columns 21 to 278 and so shares one column with each
// bottom corner.
TEST(AreaLayout, BarsOfA300By300Window) {
    const AreaLayout l = LayOutArea({300, 300});
    EXPECT_EQ(l.view, QRect(1, 1, 298, 298));
    EXPECT_EQ(l.rightBar, QRect(278, 22, 22, 255));
    EXPECT_EQ(l.objectsBar, QRect(0, 21, 52, 258));
    EXPECT_EQ(l.sideBar, QRect(278, 21, 22, 258));
    EXPECT_EQ(l.zoomTrack.height(), 127);
    // QRect::bottom() is top + height - 1, here row 257 of a bar 258 high. The track is measured
    // from the bar's own top; in window coordinates the same row would be 278.
    EXPECT_EQ(l.rotateTrack.bottom(), l.sideBar.height() - 1);
    EXPECT_EQ(l.bottomBar, QRect(21, 278, 258, 22));
    EXPECT_EQ(l.bottomRightCorner, QRect(278, 278, 22, 22));
    EXPECT_EQ(l.bottomLeftCorner, QRect(0, 278, 22, 22));
    // Knobs rest half way: ((127 - 20 - 2) / 100 * 50 = 52.5, rounded to even) + 1.
    EXPECT_EQ(l.zoomKnob, QRect(1, 53, 20, 20));
    EXPECT_EQ(l.horizontalRotateKnob.left(), 119);
    EXPECT_EQ(l.closeButton, QRect(280, 1, 19, 20)) << "X ends 1 pixel before the right edge";
    EXPECT_EQ(l.demoButton.left(), 146);
}

// The widths come in pairs on both sides of each limit: demo needs 200, settings 155 and question
// 85. One pixel less hides that button and leaves the others as they were.
TEST(AreaLayout, CaptionButtonsHideOneByOneAsTheWindowNarrows) {
    const struct {
        int width;
        bool question, settings, demo;
    } cases[] = {
        {400, true, true, true},   {200, true, true, true},   {199, true, true, false},
        {155, true, true, false},  {154, true, false, false}, {85, true, false, false},
        {84, false, false, false},
    };
    for (const auto& c : cases) {
        const AreaLayout l = LayOutArea({c.width, 200});
        EXPECT_EQ(l.questionShown, c.question) << c.width;
        EXPECT_EQ(l.settingsShown, c.settings) << c.width;
        EXPECT_EQ(l.demoShown, c.demo) << c.width;
    }
    EXPECT_TRUE(LayOutArea({400, 200}).titleShown);
    EXPECT_FALSE(LayOutArea({300, 200}).titleShown) << "the title would run into demo";
}

TEST(PointerZones, LaterNarrowerZonesWin) {
    const QRect window(100, 50, 300, 300);  // right edge 400, bottom 350
    // The objects bar is given relative to the window, the pointer in screen coordinates. On
    // screen the bar starts at (100, 71). Its lower edge counts as inside: pointer row 329 is
    // window row 279 = 21 + 258 and still hits the bar, row 330 falls to the corner.
    const QRect objectsBar(0, 21, 52, 258);
    const struct {
        const char* name;
        QPoint pointer;
        int zone;
    } cases[] = {
        {"Outside", {99, 60}, ZoneOutside},
        {"Middle", {250, 200}, ZoneWindow},
        {"CaptionStrip", {250, 70}, ZoneCaption},
        {"CaptionEdgeIsInside", {400, 50}, ZoneCaption},
        {"BottomStrip", {250, 340}, ZoneBottom},
        {"RightStrip", {390, 200}, ZoneRight},
        {"RightStripBelowCaption", {390, 60}, ZoneCaption},
        {"BottomRightCorner", {395, 345}, ZoneBottomRightCorner},
        {"BottomLeftCorner", {105, 345}, ZoneBottomLeftCorner},
        {"ObjectsBar", {130, 200}, ZoneObjectsBar},
        {"ObjectsBarLowerEdge", {110, 329}, ZoneObjectsBar},
        {"BelowTheObjectsBarTheCorner", {110, 330}, ZoneBottomLeftCorner},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointerZoneAt(window, objectsBar, c.pointer), c.zone) << c.name;
    }
}

// UpdateBars takes the bars shown so far and returns the new set. The two flags before the size
// say whether the pointer has rested and whether a button is held in the view; a hidden bar
// appears only with the first true and the second false.
TEST(AutoHidingBars, HideWhenLeftShowAfterRest) {
    const AutoHide all{true, true, true};
    const QSize size(300, 300);
    const BarsShown none{false, false, false, false, false, false, false};
    const BarsShown shown{};

    EXPECT_EQ(UpdateBars(shown, {}, ZoneWindow, 0, true, false, size), shown)
        << "bars that do not auto-hide stay whatever the pointer does";
    EXPECT_EQ(UpdateBars(shown, all, ZoneWindow, 0, true, false, size), none);

    BarsShown caption = none;
    caption.caption = true;
    EXPECT_EQ(UpdateBars(none, all, ZoneCaption, 0, false, false, size), none)
        << "not yet rested in the zone";
    EXPECT_EQ(UpdateBars(none, all, ZoneCaption, 0, true, true, size), none)
        << "never while a button is held in the view";
    EXPECT_EQ(UpdateBars(none, all, ZoneCaption, 0, true, false, size), caption);

    BarsShown side = none;
    side.side = true;
    EXPECT_EQ(UpdateBars(side, all, ZoneWindow, SideKnobDrag, false, false, size), side)
        << "a dragged knob keeps its bar";

    // Small windows never show some bars by hovering.
    EXPECT_FALSE(UpdateBars(none, all, ZoneObjectsBar, 0, true, false, {300, 89}).objects);
    EXPECT_FALSE(UpdateBars(none, all, ZoneObjectsBar, 0, true, false, {59, 300}).objects);
    // The smallest size that still shows the objects bar: 59 wide or 89 high is refused above.
    EXPECT_TRUE(UpdateBars(none, all, ZoneObjectsBar, 0, true, false, {60, 90}).objects);
    EXPECT_FALSE(UpdateBars(none, all, ZoneBottom, 0, true, false, {59, 300}).bottom);
    EXPECT_FALSE(UpdateBars(none, all, ZoneRight, 0, true, false, {300, 89}).side);
    // The side bar is limited by height alone, so the width of 59 that stops the bottom bar does
    // not matter here.
    EXPECT_TRUE(UpdateBars(none, all, ZoneRight, 0, true, false, {59, 90}).side);
}

}  // namespace
}  // namespace tesmo
