#pragma once
// The knobs of an area window: the zoom knob and the vertical rotate knob on
// the side bar, the horizontal rotate knob on the bottom bar. Dragging a
// rotate knob orbits the camera round its target; dragging the zoom knob
// moves the camera along its line of sight; a double click on a knob puts
// the camera back at its reset position.

#include <QPoint>
#include <QVector3D>

#include <cstdint>
#include <optional>

#include "host/area/pointer_zone.h"

class QMouseEvent;

namespace tesmo {

class AreaControls;
class AreaScene;
class DoubleClickDetector;
struct AreaLayout;

class AreaKnobs {
public:
    enum class Knob { Zoom, VerticalRotate, HorizontalRotate };

    // The layout is read on each drag, as the window lays itself out anew.
    AreaKnobs(AreaControls& controls, const AreaLayout& layout, AreaScene& scene,
              DoubleClickDetector& doubleClicks);

    void Press(Knob knob, QMouseEvent& event, std::uint32_t now);
    void Move(Knob knob, QMouseEvent& event);
    void Release();

    // Which knob is being dragged (KnobDragKind); its bar stays shown.
    int DragKind() const { return dragKind_; }

private:
    AreaControls& controls_;
    const AreaLayout& layout_;
    AreaScene& scene_;
    DoubleClickDetector& doubleClicks_;
    // Screen point of the press; unset while no knob is held.
    std::optional<QPoint> dragStart_;
    QPoint lastPoint_;
    QVector3D farPoint_;
    int dragKind_ = NoKnobDrag;
};

}  // namespace tesmo
