#pragma once
// Where the bars of an area window go for a window of a given size. The bars
// float over the 3D view, which always fills the window less its 1-pixel
// frame; this only places them.

#include <QRect>
#include <QSize>

namespace tesmo {

// Sizes the layout starts from.
struct AreaBarSizes {
    // Caption bar height.
    int captionHeight = 22;
    // Width of the zoom and rotate bar, height of the bottom bar, width of the
    // right bar; also the size of the resize corners.
    int sideBarWidth = 22;
    int bottomBarHeight = 22;
    int rightBarWidth = 22;
    // Width of the objects bar.
    int objectsBarWidth = 52;
    // Gap between the zoom and the rotate track of the side bar.
    int splitterHeight = 4;
    // Knob size (square).
    int knobSize = 20;
    // Width of the drag handle at the caption bar's left.
    int dragHandleWidth = 45;
    // Caption button widths, right to left: close, information, settings, demo.
    int closeWidth = 19;
    int questionWidth = 19;
    int settingsWidth = 70;
    int demoWidth = 45;
    // Width of the title text.
    int titleWidth = 60;
};

// Where each bar and control lies, in window coordinates.
struct AreaLayout {
    QRect view;
    QRect captionBar;
    QRect rightBar;
    QRect objectsBar;
    QRect sideBar;
    QRect zoomTrack;
    QRect rotateTrack;
    QRect bottomBar;
    QRect bottomRightCorner;
    QRect bottomLeftCorner;
    // Knobs, in their track's or bar's coordinates.
    QRect zoomKnob;
    QRect verticalRotateKnob;
    QRect horizontalRotateKnob;
    // Caption buttons in the caption bar's coordinates.
    QRect closeButton;
    QRect questionButton;
    QRect settingsButton;
    QRect demoButton;
    QRect title;
    // Buttons and title hide one by one as the window narrows.
    bool questionShown = true;
    bool settingsShown = true;
    bool demoShown = true;
    bool titleShown = true;
};

// Where the knobs rest on their tracks, in percent.
inline constexpr double kKnobRestPercent = 50.0;

// The layout of a window of this size.
AreaLayout LayOutArea(QSize window, const AreaBarSizes& sizes = {});

}  // namespace tesmo
