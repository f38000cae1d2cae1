/*
 * Moves, resizes and maximises the area window while remembering the bounds to return to. A press
 * stores the pointer and the window's frame, each drag event works from those two, and EndDrag
 * forgets the pointer. Caption and corner drags share this state, so only one can run at a time.
 * While the window is full screen, drags do nothing and Resized leaves the remembered bounds
 * alone.
 */
#include "host/area/area_placement.h"

#include <QGuiApplication>
#include <QList>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "host/area/double_click.h"

namespace tesmo {

AreaPlacement::AreaPlacement(QWidget& window, DoubleClickDetector& doubleClicks)
    : window_(window), doubleClicks_(doubleClicks) {}

void AreaPlacement::PlaceAt(QRect savedFrame) {
    QList<QRect> screens;
    int primary = -1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen == QGuiApplication::primaryScreen()) {
            primary = static_cast<int>(screens.size());
        }
        // Saved frames are fitted to the area without task bars, whereas full screen takes the
        // whole screen.
        screens.push_back(screen->availableGeometry());
    }
    const QRect bounds = FitSavedFrame(savedFrame, screens, primary);
    window_.setGeometry(bounds);
    restoreBounds_ = bounds;
}

void AreaPlacement::ToggleFullScreen() {
    if (fullScreen_) {
        // The flag changes before the geometry in both directions. On the way in, a Resized call
        // set off by the change would otherwise store the full-screen size as the bounds to
        // restore.
        fullScreen_ = false;
        window_.setGeometry(restoreBounds_);
    } else {
        restoreBounds_ = window_.geometry();
        fullScreen_ = true;
        // The screen the window is on is the one under its middle: the
        // window's own screen is what Qt last heard from the window system,
        // which may not have caught up with a move just made.
        const QScreen* on = QGuiApplication::screenAt(window_.geometry().center());
        // No screen lies under the middle when the window is mostly off the desktop. With no
        // screen at all the geometry stays as it is.
        if (on == nullptr) {
            on = window_.screen() != nullptr ? window_.screen() : QGuiApplication::primaryScreen();
        }
        if (on != nullptr) {
            window_.setGeometry(on->geometry());
        }
    }
    window_.update();
}

void AreaPlacement::Resized() {
    if (!fullScreen_) {
        restoreBounds_ = window_.geometry();
    }
}

void AreaPlacement::CaptionPress(QMouseEvent& event, std::uint32_t now) {
    if (event.button() != Qt::LeftButton) {
        return;
    }
    dragStart_ = event.globalPosition().toPoint();
    dragOrigin_ = window_.geometry();
    if (doubleClicks_.Press(event.position().toPoint(), now)) {
        // The press just stored is dropped, so moving on with the button held does not drag the
        // window after the toggle.
        dragStart_.reset();
        ToggleFullScreen();
    }
}

void AreaPlacement::MoveDrag(QMouseEvent& event) {
    if (!dragStart_ || !event.buttons().testFlag(Qt::LeftButton) || fullScreen_) {
        return;
    }
    // Measured from the press in screen coordinates, as the window itself moves under the pointer;
    // a skipped event therefore adds no error.
    const QPoint delta = event.globalPosition().toPoint() - *dragStart_;
    window_.move(dragOrigin_.topLeft() + delta);
    restoreBounds_.moveTopLeft(window_.pos());
}

void AreaPlacement::ResizePress(QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) {
        dragStart_ = event.globalPosition().toPoint();
        dragOrigin_ = window_.geometry();
    }
}

void AreaPlacement::ResizeDrag(QMouseEvent& event, bool fromLeft) {
    if (!dragStart_ || !event.buttons().testFlag(Qt::LeftButton) || fullScreen_) {
        return;
    }
    const QPoint d = event.globalPosition().toPoint() - *dragStart_;
    QRect bounds = dragOrigin_;
    if (fromLeft) {
        const int width = std::max(kAreaMinimumSide, dragOrigin_.width() - d.x());
        // QRect's right() is the last pixel inside, so the 1 keeps the right edge in place. From
        // left 100 and width 300, a drag of 50 to the right gives width 250 and left 150, if the
        // minimum allows it.
        bounds.setLeft(dragOrigin_.right() + 1 - width);
    } else {
        bounds.setWidth(std::max(kAreaMinimumSide, dragOrigin_.width() + d.x()));
    }
    bounds.setHeight(std::max(kAreaMinimumSide, dragOrigin_.height() + d.y()));
    // The bounds to restore are not written here; Resized is what records the new size.
    window_.setGeometry(bounds);
}

void AreaPlacement::EndDrag() {
    dragStart_.reset();
}

}  // namespace tesmo
