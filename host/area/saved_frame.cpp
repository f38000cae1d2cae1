/*
 * Makes a remembered window frame usable on the present screens: it is kept if it touches a screen
 * and is no larger than all of them together, and otherwise shrunk to the primary screen and
 * centred or pushed inside it.
 */
#include "host/area/saved_frame.h"

#include <algorithm>

namespace tesmo {

QRect FitSavedFrame(QRect saved, const QList<QRect>& screens, int primary) {
    QRect frame = saved;
    // One side too small replaces both sides.
    if (frame.width() < kAreaMinimumSide || frame.height() < kAreaMinimumSide) {
        frame.setSize(QSize(kAreaFallbackSide, kAreaFallbackSide));
    }
    // Without a valid primary screen there is nothing to fit to, so only the size is corrected.
    if (primary < 0 || primary >= screens.size()) {
        return frame;
    }
    bool onAScreen = false;
    QRect allScreens;
    for (const QRect& screen : screens) {
        onAScreen = onAScreen || screen.intersects(frame);
        allScreens = allScreens.united(screen);
    }
    const bool fits = frame.width() <= allScreens.width() && frame.height() <= allScreens.height();
    if (onAScreen && fits) {
        return frame;
    }
    const QRect target = screens[primary];
    frame.setSize(QSize(std::max(kAreaMinimumSide, std::min(frame.width(), target.width())),
                        std::max(kAreaMinimumSide, std::min(frame.height(), target.height()))));
    if (!onAScreen) {
        frame.moveCenter(target.center());
        return frame;
    }
    // Inside the screen along each side it fits on; a screen smaller than the
    // smallest window keeps the window's left or top edge on it.
    const int left = std::clamp(frame.left(), target.left(),
                                std::max(target.left(), target.right() + 1 - frame.width()));
    // QRect::bottom() is top + height - 1, hence the + 1. On a screen from 0 to 1079, a frame 800
    // high with its top at 500 moves up to 280.
    const int top = std::clamp(frame.top(), target.top(),
                               std::max(target.top(), target.bottom() + 1 - frame.height()));
    frame.moveTopLeft(QPoint(left, top));
    return frame;
}

}  // namespace tesmo
