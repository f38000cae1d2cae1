/*
 * Decides zones and bars without keeping state: the caller holds the current bars, times how long
 * the pointer has rested and passes both in. UpdateBars first hides, then shows at most one bar,
 * and hands back the changed copy.
 */
#include "host/area/pointer_zone.h"

namespace tesmo {

namespace {

bool Within(QPoint p, int left, int top, int right, int bottom) {
    return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
}

}  // namespace

int PointerZoneAt(QRect window, QRect objectsBar, QPoint p) {
    const int l = window.left();
    const int t = window.top();
    // One more than QRect::right(). As Within includes both ends, a window at 100 with width 300
    // takes x from 100 to 400.
    const int r = l + window.width();
    const int b = t + window.height();
    int zone = ZoneOutside;
    if (Within(p, l, t, r, b))
        zone = ZoneWindow;
    // The order of the tests matters, as the last match stays. In a 300 by 200 window at 0,0 the
    // point 290,190 becomes ZoneWindow, ZoneBottom, ZoneRight and then ZoneBottomRightCorner,
    // unless the objects bar covers it.
    if (Within(p, l, t, r, t + kZoneStrip))
        zone = ZoneCaption;
    if (Within(p, l, b - kZoneStrip, r, b))
        zone = ZoneBottom;
    if (Within(p, r - kZoneStrip, t + kZoneStrip, r, b))
        zone = ZoneRight;
    if (Within(p, r - kZoneStrip, b - kZoneStrip, r, b))
        zone = ZoneBottomRightCorner;
    if (Within(p, l, b - kZoneStrip, l + kZoneStrip, b))
        zone = ZoneBottomLeftCorner;
    if (Within(p, l, t + objectsBar.top(), l + objectsBar.width(),
               t + objectsBar.top() + objectsBar.height())) {
        zone = ZoneObjectsBar;
    }
    return zone;
}

BarsShown UpdateBars(BarsShown bars, const AutoHide& autoHide, int zone, int knobDrag,
                     bool restedInZone, bool buttonInView, QSize window) {
    if (autoHide.caption && zone != ZoneCaption)
        bars.caption = false;
    if (autoHide.objects && zone != ZoneObjectsBar)
        bars.objects = false;
    // A dragged knob keeps its bar even when the pointer slips out of the zone; the corners have
    // no knob and go by the zone alone.
    if (autoHide.scrollBars) {
        if (knobDrag != RightBarKnobDrag)
            bars.right = false;
        if (zone != ZoneRight && knobDrag != SideKnobDrag)
            bars.side = false;
        if (zone != ZoneBottom && knobDrag != BottomKnobDrag)
            bars.bottom = false;
        if (zone != ZoneBottomRightCorner)
            bars.bottomRightCorner = false;
        if (zone != ZoneBottomLeftCorner)
            bars.bottomLeftCorner = false;
    }
    // Hiding above needs no rest, but showing does, so bars do not flash up while the pointer
    // merely crosses their zones.
    if (!restedInZone || buttonInView) {
        return bars;
    }
    const int w = window.width();
    const int h = window.height();
    switch (zone) {
        case ZoneCaption:
            bars.caption = true;
            break;
        case ZoneObjectsBar:
            // A window under 60 wide or 90 high does not get this bar by pointing.
            if (w >= 60 && h >= 90)
                bars.objects = true;
            break;
        case ZoneBottom:
            if (w >= 60)
                bars.bottom = true;
            break;
        case ZoneRight:
            if (h >= 90)
                bars.side = true;
            break;
        case ZoneBottomRightCorner:
            bars.bottomRightCorner = true;
            break;
        case ZoneBottomLeftCorner:
            bars.bottomLeftCorner = true;
            break;
        default:
            break;
    }
    return bars;
}

}  // namespace tesmo
