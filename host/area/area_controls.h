#pragma once
// The controls that float over an area window's view: the caption bar with
// its drag handle, title and buttons, the objects bar with its tiles, the zoom
// and rotate bars with their knobs, and the resize corners. This builds them,
// puts them where the layout says and shows the bars asked for; what a press
// on them does is wired up by the window.

#include <QColor>
#include <QSize>

#include "host/area/area_layout.h"
#include "host/area/pointer_zone.h"

class QLabel;
class QObject;
class QWidget;

namespace tesmo {

class AreaBar;
class CaptionButton;
class ObjectTilesBox;
class PointerBar;
class PointerLabel;

class AreaControls {
public:
    // Builds the controls as children of window, all bars hidden; the
    // corners take the background colour.
    AreaControls(QWidget& window, const QColor& background);

    // Places every control for a window of this size and returns the layout.
    AreaLayout Place(QSize window);
    // Shows the bars asked for and stacks them: the side bar over the right
    // bar, the corners over both, the caption bar on top.
    void Show(const BarsShown& bars);
    // The corners show the background colour.
    void SetCornerColour(const QColor& colour);
    // The bars, the objects bar's tiles and its scroll bar take a skin's colour.
    void SetBarColour(const QColor& colour);
    // The window sees the events of every bar, knob and handle (the wheel
    // acts by zone, whatever lies under the pointer).
    void InstallEventFilter(QObject* filter);

    PointerBar* captionBar = nullptr;
    PointerLabel* dragHandle = nullptr;
    PointerLabel* title = nullptr;
    CaptionButton* demoButton = nullptr;
    CaptionButton* settingsButton = nullptr;
    CaptionButton* questionButton = nullptr;
    CaptionButton* closeButton = nullptr;
    AreaBar* objectsBar = nullptr;
    QLabel* objectsLabel = nullptr;
    ObjectTilesBox* tilesBox = nullptr;
    AreaBar* rightBar = nullptr;
    AreaBar* sideBar = nullptr;
    PointerLabel* zoomKnob = nullptr;
    PointerLabel* verticalRotateKnob = nullptr;
    AreaBar* bottomBar = nullptr;
    PointerLabel* horizontalRotateKnob = nullptr;
    AreaBar* bottomRightCorner = nullptr;
    AreaBar* bottomLeftCorner = nullptr;
    PointerLabel* bottomRightHandle = nullptr;
    PointerLabel* bottomLeftHandle = nullptr;
};

}  // namespace tesmo
