#pragma once
// Recognising a double click. The state is shared by the views, caption bars
// and knobs of all area windows, as the desktop's own double click is.

#include <QPoint>

#include <cstdint>

namespace tesmo {

class DoubleClickDetector {
public:
    // The desktop's double-click time and the largest distance, in each
    // direction, between the two presses.
    DoubleClickDetector(std::uint32_t intervalMs, int slackX, int slackY)
        : intervalMs_(intervalMs), slackX_(slackX), slackY_(slackY) {}

    // A press at point (in the pressed control's coordinates) at tick: true
    // when it completes a double click. A third press right after a double
    // click starts afresh.
    bool Press(QPoint point, std::uint32_t tick);

private:
    std::uint32_t intervalMs_;
    int slackX_;
    int slackY_;
    // 0: no press that a next one could complete.
    std::uint32_t lastTick_ = 0;
    QPoint lastPoint_{-32000, -32000};
};

}  // namespace tesmo
