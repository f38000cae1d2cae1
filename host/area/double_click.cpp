#include "host/area/double_click.h"

#include <cstdlib>

namespace tesmo {

bool DoubleClickDetector::Press(QPoint point, std::uint32_t tick) {
    const bool isDouble = lastTick_ != 0 && tick - lastTick_ < intervalMs_ &&
                          std::abs(point.x() - lastPoint_.x()) < slackX_ &&
                          std::abs(point.y() - lastPoint_.y()) < slackY_;
    // A tick of 0 is indistinguishable from "no press"; the counter passes it
    // once every 49 days.
    lastTick_ = isDouble ? 0 : tick;
    lastPoint_ = point;
    return isDouble;
}

}  // namespace tesmo
