/*
 * Computes every rectangle from the window size and bar sizes alone, keeping no state. The order
 * counts: the tracks come from the side bar, the knobs from the tracks, and the shown flags from
 * the packed buttons. Neighbouring bars overlap by a pixel in places, which the stacking order in
 * AreaControls settles.
 */
#include "host/area/area_layout.h"

#include <cmath>

namespace tesmo {

namespace {

// A knob's offset along a track of this length, at the rest percentage.
int KnobOffset(int trackLength, int knobLength) {
    // One pixel stays free at either end of the track, hence the 2 taken off and the 1 added. A
    // track of 178 with a knob of 20 leaves 156; half of that plus 1 gives 79.
    return static_cast<int>(std::nearbyint(static_cast<double>(trackLength - knobLength - 2) /
                                           100.0 * kKnobRestPercent)) +
           1;
}

}  // namespace

AreaLayout LayOutArea(QSize window, const AreaBarSizes& s) {
    const int w = window.width();
    const int h = window.height();
    AreaLayout l;
    l.view = QRect(1, 1, w - 2, h - 2);
    l.captionBar = QRect(0, 0, w, s.captionHeight);

    const int rightHeight = h - s.captionHeight - s.bottomBarHeight - 1;
    l.rightBar = QRect(w - s.rightBarWidth, s.captionHeight, s.rightBarWidth, rightHeight);
    // Starts on the caption bar's last row and ends on the bottom bar's first, so no gap shows
    // between them.
    l.objectsBar = QRect(0, s.captionHeight - 1, s.objectsBarWidth,
                         h - s.captionHeight - s.bottomBarHeight + 2);
    l.sideBar = QRect(w - s.sideBarWidth, l.rightBar.top() - 1, s.sideBarWidth, rightHeight + 3);
    // What the splitter leaves is shared equally. With a side bar 360 high each track gets 178,
    // and the rotate track, set from the bottom, starts at 182.
    const int trackHeight = (l.sideBar.height() - s.splitterHeight) / 2;
    l.zoomTrack = QRect(0, 0, s.sideBarWidth, trackHeight);
    l.rotateTrack = QRect(0, l.sideBar.height() - trackHeight, s.sideBarWidth, trackHeight);
    l.bottomBar = QRect(s.sideBarWidth - 1, h - s.bottomBarHeight,
                        w - s.rightBarWidth - s.sideBarWidth + 2, s.bottomBarHeight);

    const int knobWidth = s.sideBarWidth - 2;
    const int verticalTop = KnobOffset(trackHeight, s.knobSize);
    l.zoomKnob = QRect(1, verticalTop, knobWidth, s.knobSize);
    l.verticalRotateKnob = QRect(1, verticalTop, knobWidth, s.knobSize);
    l.horizontalRotateKnob =
        QRect(KnobOffset(l.bottomBar.width(), s.knobSize), 1, s.knobSize, s.bottomBarHeight - 2);

    l.bottomRightCorner =
        QRect(w - s.rightBarWidth, h - s.bottomBarHeight, s.rightBarWidth, s.bottomBarHeight);
    l.bottomLeftCorner = QRect(0, h - s.bottomBarHeight, s.rightBarWidth, s.bottomBarHeight);

    // Caption buttons packed from the right edge, 1 pixel in, top 1.
    int right = w - 1;
    // Each call moves the shared right edge, so the order of the calls is the order from right to
    // left. In a window 640 wide the buttons start at 620, 601, 531 and 486.
    auto pack = [&right](int width) {
        right -= width;
        return QRect(right, 1, width, 20);
    };
    l.closeButton = pack(s.closeWidth);
    l.questionButton = pack(s.questionWidth);
    l.settingsButton = pack(s.settingsWidth);
    l.demoButton = pack(s.demoWidth);
    // With the default sizes the information button needs a width of 85, settings 155 and demo
    // 200. The close button has no such flag.
    l.questionShown = l.questionButton.left() > s.dragHandleWidth;
    l.settingsShown = l.settingsButton.left() > s.dragHandleWidth;
    l.demoShown = l.demoButton.left() > s.dragHandleWidth;
    l.title = QRect((w - s.titleWidth) / 2, 1, s.titleWidth, 20);
    // Compared with the demo button's place even when that button is hidden, so the title is the
    // first to go: 60 wide, it needs a window of 367.
    l.titleShown = l.title.right() < l.demoButton.left();
    return l;
}

}  // namespace tesmo
