#pragma once
// The pointer tick of one area window, every 100 ms while the pointer is
// over the window or something waits for it: it shows a resting pointer's
// part hint and takes it down off the view, finds the pointer's zone, hides
// and shows the bars by it, and closes a close-up window the pointer left.
// Once nothing waits for the pointer the timer sleeps until it comes back.

#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

#include "host/area/pointer_zone.h"

class QLabel;

namespace tesmo {

class AreaWindow;
class ViewInput;
struct PartRecord;
struct Settings;

// Wait before a resting pointer shows a part's hint.
inline constexpr std::uint32_t kHintDelayMs = 1000;
// Rest before a hovered bar shows; absence before a close-up window closes.
inline constexpr std::uint32_t kZoneRestMs = 100;

struct PointerWatchHooks {
    // Where the pointer is on the screen.
    std::function<QPoint()> pointerPosition;
    // Which knob is being dragged (KnobDragKind).
    std::function<int()> knobDrag;
    // The bars auto-hiding leaves shown changed.
    std::function<void(const BarsShown& bars)> showBars;
};

class PointerWatch {
public:
    PointerWatch(AreaWindow& window, ViewInput& input, const Settings& settings,
                 PointerWatchHooks hooks);
    ~PointerWatch();

    void Tick();
    // The pointer came into the window.
    void Wake();
    // The pointer moved over the view: a hint waits to show or to go.
    void WakeForHint();
    // The window closes: the hint goes and the timer stops.
    void Stop();
    // A close-up window watches from its show on, wherever the pointer starts.
    void Start() { timer_.start(); }
    bool Active() const { return timer_.isActive(); }

    int Zone() const { return zone_; }
    // The zone of a screen point, which becomes the pointer's zone.
    int TakeZoneAt(QPoint screenPoint);

    // A part's hint text changed: a hint shown for it now shows the new text.
    void PartHintChanged(const PartRecord& part);

private:
    void UpdatePartHint(std::uint32_t now);

    AreaWindow& window_;
    ViewInput& input_;
    const Settings& settings_;
    PointerWatchHooks hooks_;
    // A tool tip of its own, so it follows the pointer in the view.
    std::unique_ptr<QLabel> partHint_;
    QTimer timer_;
    int zone_ = ZoneOutside;
    int previousZone_ = -32000;
    std::uint32_t zoneSince_ = 0;
    std::uint32_t outsideSince_ = 0;
};

}  // namespace tesmo
