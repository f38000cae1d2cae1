/*
 * Turns drags on the three knobs into camera moves. Press notes the pointer and the far point that
 * zooming scales from, Move applies the step since the last event, and Release ends the drag.
 * Moves without a press before them do nothing. Knob positions are read from the widgets
 * themselves, and the tracks from the window's layout.
 */
#include "host/area/area_knobs.h"

#include <QMouseEvent>

#include <algorithm>

#include "host/area/area_bars.h"
#include "host/area/area_controls.h"
#include "host/area/area_layout.h"
#include "host/area/area_scene.h"
#include "host/area/double_click.h"
#include "scene3d/camera_ops.h"

namespace tesmo {

namespace {

// Where a double click on a knob puts the camera.
const QVector3D kKnobResetPosition(10, 10, 10);
// Far point of the zoom knob, as a distance from the target.
constexpr float kZoomReference = 50.0F;

}  // namespace

AreaKnobs::AreaKnobs(AreaControls& controls, const AreaLayout& layout, AreaScene& scene,
                     DoubleClickDetector& doubleClicks)
    : controls_(controls), layout_(layout), scene_(scene), doubleClicks_(doubleClicks) {}

void AreaKnobs::Press(Knob knob, QMouseEvent& event, std::uint32_t now) {
    if (event.button() != Qt::LeftButton) {
        return;
    }
    dragStart_ = lastPoint_ = event.globalPosition().toPoint();
    scene3d::Camera& camera = *scene_.camera;
    // The reset comes before the far point is worked out, so a drag that goes on from the double
    // click starts from the reset position.
    if (doubleClicks_.Press(event.position().toPoint(), now)) {
        camera.SetPosition(kKnobResetPosition);
    }
    const QVector3D target = camera.LookPoint();
    // Stretches the line from target to camera to a length of 50: at a distance of 20 the factor
    // is 2.5.
    farPoint_ =
        target + (camera.Position() - target) * (kZoomReference / scene3d::Distance(camera));
    // A press on the vertical rotate knob counts as no drag until the first Move sets
    // SideKnobDrag.
    dragKind_ = knob == Knob::Zoom               ? SideKnobDrag
                : knob == Knob::HorizontalRotate ? BottomKnobDrag
                                                 : NoKnobDrag;
}

void AreaKnobs::Move(Knob knob, QMouseEvent& event) {
    if (!dragStart_ || !event.buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    const QPoint point = event.globalPosition().toPoint();
    const int mx = point.x() - lastPoint_.x();
    const int my = point.y() - lastPoint_.y();
    lastPoint_ = point;
    scene3d::Camera& camera = *scene_.camera;
    if (knob == Knob::HorizontalRotate) {
        dragKind_ = BottomKnobDrag;
        QWidget* k = controls_.horizontalRotateKnob;
        const int maxLeft = controls_.bottomBar->width() - k->width() - 1;
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow. A bar 598 wide with a knob of 20 gives 1 to 577. The camera turns by the
        // full pointer step even when the knob is stopped at an end.
        k->move(std::clamp(k->x() + mx, 1, std::max(1, maxLeft)), k->y());
        scene3d::Orbit(camera, 0, static_cast<float>(-mx));
        return;
    }
    dragKind_ = SideKnobDrag;
    QWidget* k = knob == Knob::Zoom ? static_cast<QWidget*>(controls_.zoomKnob)
                                    : controls_.verticalRotateKnob;
    const QRect track = knob == Knob::Zoom ? layout_.zoomTrack : layout_.rotateTrack;
    // The knob's y counts from the side bar, so the track's top is taken off before clamping and
    // added again for the move.
    const int top =
        std::clamp(k->y() - track.top() + my, 1, std::max(1, track.height() - k->height() - 1));
    k->move(k->x(), track.top() + top);
    if (knob == Knob::VerticalRotate) {
        scene3d::Orbit(camera, static_cast<float>(-my), 0);
        return;
    }
    // Zoom follows the knob's place, not the length of the drag. On a track of 178 with a knob of
    // 20, top 79 gives t = 0.5 and a distance of 25; the lowest top, 157, still leaves t just
    // above 0, short of the target.
    const float t = 1.0F - static_cast<float>(top) /
                               static_cast<float>(std::max(1, track.height() - k->height()));
    const QVector3D target = camera.LookPoint();
    camera.SetPosition(target + (farPoint_ - target) * t);
}

void AreaKnobs::Release() {
    dragStart_.reset();
    dragKind_ = NoKnobDrag;
}

}  // namespace tesmo
