/*
 * Turns pointer and wheel input into camera moves, object drags and notices to the parts' owners.
 * Press records the button, the point and the scene node hit; Move works from these until Release
 * clears them, so the calls have to come in that order. Notices can change the object table while
 * they run, which is why the pressed part is looked up afresh from its node instead of being kept.
 * The hint fields are left for the caller to read.
 */
#include "host/area/view_input.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "host/area/double_click.h"
#include "host/context/host_context.h"
#include "scene3d/camera.h"
#include "scene3d/camera_ops.h"
#include "scene3d/helpers.h"
#include "scene3d/node.h"
#include "shared/protocol/message_codes.h"
#include "shared/protocol/packed_param.h"

namespace tesmo {

namespace {

using protocol::HostNotice;

constexpr std::int32_t Code(HostNotice notice) {
    return protocol::CodeValue(notice);
}

bool DragsItsObject(const PartRecord& part) {
    return part.Movable != 0 || part.Name == "drag";
}

}  // namespace

// Host, camera and detector are kept by reference and must outlive this object.
ViewInput::ViewInput(HostContext& host, scene3d::Camera& camera, DoubleClickDetector& doubleClicks,
                     ViewInputHooks hooks)
    : host_(host), camera_(camera), doubleClicks_(doubleClicks), hooks_(std::move(hooks)) {}

// Goes from pixel to scene node to object and part numbers to records; the pointers can be relied
// on no longer than the next notice.
ViewInput::PickedPart ViewInput::PartAtPoint(QPoint point) {
    PickedPart picked;
    scene3d::Node* node = hooks_.pick ? hooks_.pick(point) : nullptr;
    picked.numbers = FindPartOfSceneObject(host_.objects, node);
    picked.object = host_.objects.ObjectAt(picked.numbers.object);
    picked.part = picked.object != nullptr ? PartAt(*picked.object, picked.numbers.part) : nullptr;
    return picked;
}

void ViewInput::Notify(const PickedPart& picked, std::int32_t code) {
    // Each notice is a synchronous call: the thing may have changed the table
    // meanwhile, so the object is looked up again.
    ObjectRecord* object = host_.objects.ObjectAt(picked.numbers.object);
    // The number can by now belong to another object; comparing the records catches that, and the
    // notice is dropped.
    if (object == nullptr || object != picked.object) {
        return;
    }
    host_.objects.Notify(object->ThingWindow, code,
                         protocol::PackParam(static_cast<std::uint32_t>(picked.numbers.object),
                                             static_cast<std::uint32_t>(picked.numbers.part)));
}

void ViewInput::Press(ViewButton button, QPoint point, std::uint32_t tick) {
    // Kept until the release, since the menu a right click opens asks for it.
    pressStoppedDemo_ = hooks_.stopDemo && hooks_.stopDemo();
    const bool isDouble = doubleClicks_.Press(point, tick);
    if (hooks_.makeCurrentArea) {
        hooks_.makeCurrentArea();
    }
    button_ = button;
    movedSincePress_ = false;
    pressPoint_ = lastPoint_ = point;
    pressPick_ = hooks_.pick ? hooks_.pick(point) : nullptr;
    const PickedPart picked = PartAtPoint(point);
    if (picked.part == nullptr) {
        return;
    }
    const bool left = button == ViewButton::Left;
    Notify(picked, Code(left ? HostNotice::PartPressed : HostNotice::PartRightPressed));
    if (isDouble) {
        Notify(picked,
               Code(left ? HostNotice::PartDoubleClicked : HostNotice::PartRightDoubleClicked));
    }
}

void ViewInput::Hover(QPoint point) {
    const PickedPart picked = PartAtPoint(point);
    if (picked.part != nullptr) {
        // Copied out before the notice, whose receiver may change or drop the part.
        const std::string hint = picked.part->HintText;
        const bool buttonPart = picked.part->ButtonPart != 0;
        const bool dragPart = DragsItsObject(*picked.part);
        Notify(picked, Code(HostNotice::PartHovered));
        if (hint.empty()) {
            HideHintRequest = true;
        } else {
            PartHint = hint;
            HintedPart = picked.part;
            hintCameraView_ = camera_.ViewMatrix();
        }
        // A part that is both a button and draggable shows the hand; either shape wins over those
        // for a held button.
        if (hooks_.setCursor && (buttonPart || dragPart)) {
            hooks_.setCursor(buttonPart ? ViewCursor::PointingHand : ViewCursor::SizeAll);
            return;
        }
    } else {
        HideHintRequest = true;
    }
    if (hooks_.setCursor) {
        hooks_.setCursor(button_ == ViewButton::Left    ? ViewCursor::SplitVertical
                         : button_ == ViewButton::Right ? ViewCursor::SplitHorizontal
                                                        : ViewCursor::Default);
    }
}

void ViewInput::OrbitWithinLimits(float pitch, float turn) {
    const float oldY = camera_.Position().y();
    scene3d::Orbit(camera_, pitch, turn);
    QVector3D position = camera_.Position();
    if (position.y() < MinCameraHeight || position.y() > MaxCameraHeight) {
        // Just the height goes back; the sideways part of the orbit stays.
        position.setY(oldY);
        camera_.SetPosition(position);
    }
}

// remembered has to be the position before the move. Starting 40 from the target, a move that ends
// beyond 45 is replaced by one to 39.6; exactly 45 is still accepted.
void ViewInput::BackOffWhenTooFar(const QVector3D& remembered) {
    if (scene3d::Distance(camera_) > kMaxCameraDistance) {
        camera_.SetPosition(remembered);
        scene3d::ScaleDistance(camera_, kBackOffFactor);
    }
}

void ViewInput::Pan(int dx, int dy) {
    const QVector3D remembered = camera_.Position();
    const float ratio = scene3d::ScreenToWorldRatio(camera_);
    // A pointer going 10 pixels right arrives as dx -10 and becomes a step of 70 before the ratio.
    QVector3D position =
        remembered + scene3d::PlaneVectorXZ(camera_, kPanStepFactor * static_cast<float>(-dx),
                                            kPanStepFactor * static_cast<float>(-dy), ratio);
    if (position.y() < MinCameraHeight || position.y() > MaxCameraHeight) {
        position.setY(remembered.y());
    }
    camera_.SetPosition(position);
    BackOffWhenTooFar(remembered);
}

// Without modifiers the object follows the pointer in the XZ plane, and with Shift it changes
// height. Ctrl turns and Alt scales it; both may act together, and either one switches the moving
// off, Shift included.
void ViewInput::DragObject(int dx, int dy, ViewModifiers modifiers) {
    // Looked up again on each move, so an object that has left the table during the drag is left
    // alone.
    const PickedPart pressed = [this] {
        PickedPart p;
        p.numbers = FindPartOfSceneObject(host_.objects, pressPick_);
        p.object = host_.objects.ObjectAt(p.numbers.object);
        return p;
    }();
    scene3d::Node* root = pressed.object != nullptr ? pressed.object->Root : nullptr;
    if (root == nullptr) {
        return;
    }
    const float ratio = scene3d::ScreenToWorldRatio(camera_);
    if (!modifiers.ctrl && !modifiers.alt) {
        QVector3D move;
        if (modifiers.shift) {
            move.setY(scene3d::PlaneVectorXY(camera_, static_cast<float>(dy), 0, ratio).y());
        } else {
            move = scene3d::PlaneVectorXZ(camera_, static_cast<float>(-dx), static_cast<float>(dy),
                                          ratio);
        }
        root->SetPosition(root->Position() + move);
    }
    if (modifiers.ctrl) {
        root->SetTurnAngle(root->TurnAngle() + static_cast<float>(dx));
    }
    if (modifiers.alt) {
        // 5 pixels up give dy 5 and add 0.5 on each axis.
        const float grow = static_cast<float>(dy) / 10.0F;
        root->SetScale(root->Scale() + QVector3D(grow, grow, grow));
    }
}

void ViewInput::Move(QPoint point, ViewModifiers modifiers, std::uint32_t tick) {
    // Old minus new: moving right or down gives negative values.
    const int dx = lastPoint_.x() - point.x();
    const int dy = lastPoint_.y() - point.y();
    lastPoint_ = point;
    movedSincePress_ = true;
    LastMoveTick = tick;
    // May send a notice, so the pressed part is looked up after it.
    Hover(point);
    if (button_ == ViewButton::Right) {
        OrbitWithinLimits(static_cast<float>(dy), static_cast<float>(dx));
    } else if (button_ == ViewButton::Left) {
        const PartNumbers numbers = FindPartOfSceneObject(host_.objects, pressPick_);
        ObjectRecord* object = host_.objects.ObjectAt(numbers.object);
        const PartRecord* part = object != nullptr ? PartAt(*object, numbers.part) : nullptr;
        // A press on a button part neither pans nor drags.
        if (part != nullptr && part->ButtonPart != 0) {
            return;
        }
        if (part != nullptr && DragsItsObject(*part)) {
            DragObject(dx, dy, modifiers);
        } else {
            Pan(dx, dy);
        }
    }
}

void ViewInput::Release(QPoint point) {
    const PickedPart picked = PartAtPoint(point);
    // The notice goes to the part under the release point, which need not be the pressed one.
    if (picked.part != nullptr && button_ != ViewButton::None) {
        Notify(picked, Code(button_ == ViewButton::Left ? HostNotice::PartReleased
                                                        : HostNotice::PartRightReleased));
    }
    if (button_ == ViewButton::Right && !movedSincePress_ &&
        std::abs(point.x() - pressPoint_.x()) < kRightClickSlack &&
        std::abs(point.y() - pressPoint_.y()) < kRightClickSlack && hooks_.openAreaMenu) {
        hooks_.openAreaMenu(point);
    }
    // Cleared after the menu hook, which may still read PressStoppedDemo.
    pressPick_ = nullptr;
    pressStoppedDemo_ = false;
    button_ = ViewButton::None;
}

void ViewInput::DropHintIfCameraMoved() {
    if (!PartHint.empty() && camera_.ViewMatrix() != hintCameraView_) {
        HideHintRequest = true;
    }
}

void ViewInput::Wheel(int delta, WheelAction action) {
    const QVector3D remembered = camera_.Position();
    switch (action) {
        case WheelAction::Pitch:
            // Whole-number division: a notch of 120 gives 6, and less than 20 gives 0.
            scene3d::Orbit(camera_, static_cast<float>(delta / 20), 0);
            break;
        case WheelAction::Turn:
            scene3d::Orbit(camera_, 0, static_cast<float>(delta / 20));
            break;
        case WheelAction::Zoom:
            // A notch of 120 scales the distance by 1.1 and one of -120 by 1/1.1, so the two
            // cancel out.
            scene3d::ScaleDistance(
                camera_, static_cast<float>(std::pow(1.1, static_cast<double>(delta) / 120.0)));
            break;
        case WheelAction::Nothing:
            return;
    }
    BackOffWhenTooFar(remembered);
}

WheelAction WheelActionFor(int zone, bool sideBarShown, bool bottomBarShown, bool objectsBarShown) {
    // Zones 4 and 3 count while their bar is shown, zone 8 while its bar is hidden.
    if (zone == 4 && sideBarShown) {
        return WheelAction::Pitch;
    }
    if (zone == 3 && bottomBarShown) {
        return WheelAction::Turn;
    }
    if (zone == 7 || (zone == 8 && !objectsBarShown)) {
        return WheelAction::Zoom;
    }
    return WheelAction::Nothing;
}

}  // namespace tesmo
