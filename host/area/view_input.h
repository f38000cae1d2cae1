#pragma once
// What the mouse does in an area window's 3D view: presses, moves, releases
// and the wheel turn into camera moves, object drags and notices to the
// things that own the parts under the pointer. Free of widgets, so every rule
// can be driven and checked directly; the area window feeds it its events.

#include <QMatrix4x4>
#include <QPoint>
#include <QVector3D>

#include <cstdint>
#include <functional>
#include <string>

#include "host/scene/model/scene_parts.h"

namespace tesmo::scene3d {
class Camera;
class Node;
}  // namespace tesmo::scene3d

namespace tesmo {

struct HostContext;
class DoubleClickDetector;

enum class ViewButton { None = 0, Left = 1, Right = 2 };

struct ViewModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The pointer shapes the view shows.
enum class ViewCursor { Default, PointingHand, SizeAll, SplitVertical, SplitHorizontal };

// What the wheel does, by the zone the pointer is in.
enum class WheelAction { Nothing, Pitch, Turn, Zoom };

// Farthest the camera may be from its target after a pan or zoom.
inline constexpr float kMaxCameraDistance = 45.0F;
// How close to the target a refused move puts the camera instead.
inline constexpr float kBackOffFactor = 0.99F;
// Pointer pixels times this make a pan step before the world ratio.
inline constexpr float kPanStepFactor = 7.0F;
// A right press and release closer than this (each direction) is a click.
inline constexpr int kRightClickSlack = 5;

// The area window's side of the view input.
struct ViewInputHooks {
    // The nearest scene object drawn in the 3 x 3 square around a view point.
    std::function<scene3d::Node*(QPoint viewPoint)> pick;
    // Switches the window's demo mode off when it is on (a press stops it);
    // answers whether it was on.
    std::function<bool()> stopDemo;
    // Makes this window the current area.
    std::function<void()> makeCurrentArea;
    // Opens the area menu at a view point.
    std::function<void(QPoint viewPoint)> openAreaMenu;
    // Shows a pointer shape over the view.
    std::function<void(ViewCursor cursor)> setCursor;
};

class ViewInput {
public:
    ViewInput(HostContext& host, scene3d::Camera& camera, DoubleClickDetector& doubleClicks,
              ViewInputHooks hooks);

    void Press(ViewButton button, QPoint point, std::uint32_t tick);
    void Move(QPoint point, ViewModifiers modifiers, std::uint32_t tick);
    void Release(QPoint point);
    // delta in wheel units (120 a notch).
    void Wheel(int delta, WheelAction action);

    ViewButton ButtonInView() const { return button_; }
    // The scene object hit by the press that is still held, or nullptr.
    scene3d::Node* PressPick() const { return pressPick_; }
    // Forgets that object (it is about to be freed).
    void ForgetPressPick() { pressPick_ = nullptr; }
    // Whether the press still being handled stopped a running demo. The area
    // menu a right click opens reads it: the user saw the demo running.
    bool PressStoppedDemo() const { return pressStoppedDemo_; }

    // Lowest and highest camera height; moves that leave them are undone.
    float MinCameraHeight = -32000.0F;
    float MaxCameraHeight = 32000.0F;

    // The hint of the part under the pointer ("" when none), when the pointer
    // last moved, and whether the shown hint must go.
    std::string PartHint;
    // The part whose hint PartHint is, or nullptr.
    const PartRecord* HintedPart = nullptr;
    std::uint32_t LastMoveTick = 0;
    bool HideHintRequest = false;
    // Once the camera moved, whatever moved it, the part under the pointer
    // is no longer the one the hint names: the hint, shown or waiting, goes
    // (HideHintRequest), and comes back only when the pointer moves again.
    void DropHintIfCameraMoved();

private:
    struct PickedPart {
        PartNumbers numbers;
        PartRecord* part = nullptr;
        ObjectRecord* object = nullptr;
    };
    PickedPart PartAtPoint(QPoint point);
    void Notify(const PickedPart& picked, std::int32_t code);
    void Hover(QPoint point);
    void OrbitWithinLimits(float pitch, float turn);
    void Pan(int dx, int dy);
    void DragObject(int dx, int dy, ViewModifiers modifiers);
    void BackOffWhenTooFar(const QVector3D& remembered);

    HostContext& host_;
    scene3d::Camera& camera_;
    DoubleClickDetector& doubleClicks_;
    ViewInputHooks hooks_;
    ViewButton button_ = ViewButton::None;
    bool movedSincePress_ = false;
    QPoint pressPoint_;
    QPoint lastPoint_;
    scene3d::Node* pressPick_ = nullptr;
    bool pressStoppedDemo_ = false;
    // The camera's view when the hinted part was found under the pointer.
    QMatrix4x4 hintCameraView_;
};

// The wheel's action for a pointer zone: over the shown zoom and rotate bar
// it pitches, over the shown bottom bar it turns, anywhere else in the window
// (and over a hidden objects bar) it zooms; caption strip and corners do
// nothing.
WheelAction WheelActionFor(int zone, bool sideBarShown, bool bottomBarShown, bool objectsBarShown);

}  // namespace tesmo
