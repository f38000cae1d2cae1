#pragma once
// Which part of an area window the pointer is over, and which bars that
// shows or hides. Zones: 0 outside, 7 anywhere else in the window, 1 caption
// strip, 3 bottom strip, 4 right strip, 5 bottom-right corner, 6 bottom-left
// corner, 8 objects bar.

#include <QPoint>
#include <QRect>

namespace tesmo {

// Width of the strips along the edges that count as a bar's zone.
inline constexpr int kZoneStrip = 20;

enum PointerZone : int {
    ZoneOutside = 0,
    ZoneCaption = 1,
    ZoneBottom = 3,
    ZoneRight = 4,
    ZoneBottomRightCorner = 5,
    ZoneBottomLeftCorner = 6,
    ZoneWindow = 7,
    ZoneObjectsBar = 8,
};

// The zone of a screen point for a window at window (screen coordinates) whose
// objects bar lies at objectsBar (window coordinates). All edges count as
// inside; a later, narrower zone wins over an earlier one.
int PointerZoneAt(QRect window, QRect objectsBar, QPoint pointer);

// The bars an area window shows.
struct BarsShown {
    bool caption = true;
    bool objects = true;
    bool right = true;
    bool side = true;
    bool bottom = true;
    bool bottomRightCorner = true;
    bool bottomLeftCorner = true;
    bool operator==(const BarsShown&) const = default;
};

// What auto-hides: the caption bar, the objects bar, the scroll bars (side,
// bottom, right and the corners).
struct AutoHide {
    bool caption = false;
    bool objects = false;
    bool scrollBars = false;
};

// Which knob is being dragged: 0 none, 5 right bar, 7 zoom or vertical
// rotate knob, 9 horizontal rotate knob. It keeps its bar shown.
enum KnobDragKind : int {
    NoKnobDrag = 0,
    RightBarKnobDrag = 5,
    SideKnobDrag = 7,
    BottomKnobDrag = 9
};

// One tick of the bars: hide what auto-hides and is not pointed at, then show
// the bar of a zone the pointer rested in for more than 100 ms while no
// button is held in the view (whether it auto-hides or not).
BarsShown UpdateBars(BarsShown bars, const AutoHide& autoHide, int zone, int knobDrag,
                     bool restedInZone, bool buttonInView, QSize window);

}  // namespace tesmo
