#pragma once
// Where an area window lies on the screen and how the user changes it:
// moving it by its caption bar, resizing it by a bottom corner, full screen
// and back, and the saved frame it opens at. It also keeps the normal frame
// to return to from full screen, which is the frame the settings save.

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>

#include "host/area/saved_frame.h"

class QMouseEvent;
class QWidget;

namespace tesmo {

class DoubleClickDetector;

class AreaPlacement {
public:
    AreaPlacement(QWidget& window, DoubleClickDetector& doubleClicks);

    // Takes the saved frame, kept on the screens present (see FitSavedFrame).
    void PlaceAt(QRect savedFrame);

    void ToggleFullScreen();
    bool IsFullScreen() const { return fullScreen_; }
    QRect RestoreBounds() const { return restoreBounds_; }
    // The window was resized: outside full screen its frame is the one to
    // return to.
    void Resized();

    // A left press on the caption bar, its drag handle or its title starts a
    // move; a double click toggles full screen instead.
    void CaptionPress(QMouseEvent& event, std::uint32_t now);
    void MoveDrag(QMouseEvent& event);
    // A left press on a resize corner, and the drag that follows (from the
    // bottom-left corner the left edge moves, else the right one).
    void ResizePress(QMouseEvent& event);
    void ResizeDrag(QMouseEvent& event, bool fromLeft);
    void EndDrag();

private:
    QWidget& window_;
    DoubleClickDetector& doubleClicks_;
    bool fullScreen_ = false;
    QRect restoreBounds_;
    // Screen point of the last press on the caption or a corner.
    std::optional<QPoint> dragStart_;
    QRect dragOrigin_;
};

}  // namespace tesmo
