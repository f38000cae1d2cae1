// The view's mouse rules: notices for clicks and double clicks, the area menu
// on a right click, orbit, pan, object drags, the distance cap, the height
// limits and the wheel.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "host/area/double_click.h"
#include "host/area/view_input.h"
#include "host/context/host_context.h"
#include "scene3d/camera.h"
#include "scene3d/camera_ops.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"
#include "scene3d/shapes.h"
#include "shared/protocol/packed_param.h"

namespace tesmo {
namespace {

// A notice as the sendNotice hook received it. The defaulted comparison lets a whole recorded list
// be matched at once, so order and extra notices count too.
struct Notice {
    std::int32_t code;
    std::int32_t lParam;
    bool operator==(const Notice&) const = default;
};

// Points of the fake view where parts are drawn.
const QPoint kOnPlain{10, 10};
// A press here starts no pan and no object drag, because the part is marked as a button.
const QPoint kOnButton{20, 20};
const QPoint kOnMovable{30, 30};
const QPoint kOnNothing{200, 200};

// Runs a real ViewInput on a small scene with one object of three parts. The hooks replace drawing
// and windows: pick looks the pointer up in drawnAt, and the others record what they were asked to
// do. Tests send presses, moves and releases with made-up ticks, then read the records and the
// camera.
class ViewInputTest : public ::testing::Test {
protected:
    ViewInputTest() {
        top = scene.Root().Create<scene3d::DummyCube>("DummyCube1");
        centre = scene.Root().Create<scene3d::DummyCube>("CamCentr1");
        camera = scene.Root().Create<scene3d::Camera>("GLCamera1");
        camera->SetPosition({15, 20, 10});
        // The target stays at the origin, so the length of the camera position is also its
        // distance: sqrt(15² + 20² + 10²) is about 26.93. The distance checks below rely on this.
        camera->SetTarget(centre);
        camera->SetFocalLength(50);
        object = host.objects.AddObject();
        object->ThingWindow = 77;
        object->Root = top->Create<scene3d::DummyCube>("");
        // The order of these calls numbers the parts 1, 2 and 3, which the tests use in On() and
        // Parts[].
        AddPart("plain", kOnPlain);
        AddPart("button", kOnButton)->ButtonPart = 1;
        AddPart("movable", kOnMovable)->Movable = 1;
        host.objects.Hooks().sendNotice = [this](std::int32_t window, std::int32_t code,
                                                 std::int32_t lParam, const NoticeBlockWriter&) {
            EXPECT_EQ(window, 77);
            notices.push_back({code, lParam});
        };
        ViewInputHooks hooks;
        // Only the exact pixel of a part hits it; any other point gives null, the background. The
        // end point of a drag therefore usually lies on nothing, and the part pressed first
        // decides what the drag does.
        hooks.pick = [this](QPoint p) -> scene3d::Node* {
            const auto it = drawnAt.find({p.x(), p.y()});
            return it == drawnAt.end() ? nullptr : it->second;
        };
        hooks.stopDemo = [this] {
            ++demoStops;
            return true;
        };
        hooks.openAreaMenu = [this](QPoint p) { menus.push_back(p); };
        hooks.setCursor = [this](ViewCursor c) { cursor = c; };
        input = std::make_unique<ViewInput>(host, *camera, doubleClicks, std::move(hooks));
    }
    // Clearing here, while all members are still alive, matters because the notice hook writes to
    // notices. That member is declared after host and would already be gone when host is
    // destroyed.
    ~ViewInputTest() override { host.objects.Clear(); }

    // Adds a part and makes it pickable at one point. The free function needs its tesmo:: prefix,
    // since this member of the same name hides it.
    PartRecord* AddPart(const std::string& name, QPoint at) {
        PartRecord* part = tesmo::AddPart(*object);
        part->Name = name;
        part->SceneObject = object->Root->Create<scene3d::Cube>(name);
        drawnAt[{at.x(), at.y()}] = part->SceneObject;
        return part;
    }
    static std::int32_t On(int part) {
        return protocol::PackParam(1, static_cast<std::uint32_t>(part));
    }

    // Presses 50 ticks after the last one, well inside the 500 of the detector, so two calls at
    // the same point make a double click.
    void Click(ViewButton button, QPoint at) {
        input->Press(button, at, tick += 50);
        input->Release(at);
    }
    // The jump of 1000 ticks keeps the press from pairing with an earlier one as a double click. A
    // single move carries the whole distance.
    void Drag(ViewButton button, QPoint from, QPoint to, ViewModifiers modifiers = {}) {
        input->Press(button, from, tick += 1000);
        input->Move(to, modifiers, tick += 10);
        input->Release(to);
    }

    scene3d::Scene scene;
    scene3d::DummyCube* top = nullptr;
    scene3d::DummyCube* centre = nullptr;
    scene3d::Camera* camera = nullptr;
    HostContext host;
    ObjectRecord* object = nullptr;
    std::map<std::pair<int, int>, scene3d::Node*> drawnAt;
    DoubleClickDetector doubleClicks{500, 4, 4};
    // Declared after the scene, the host and the detector it works with, so it is destroyed before
    // them.
    std::unique_ptr<ViewInput> input;
    std::vector<Notice> notices;
    std::vector<QPoint> menus;
    ViewCursor cursor = ViewCursor::Default;
    int demoStops = 0;
    std::uint32_t tick = 100000;
};

// A press sends 1002 (left) or 1003 (right) and a release 1004 or 1005. The second press of a pair
// sends its normal notice first and then 1017 or 1018. That uses the pair up, so a third quick
// press counts as a first one again.
TEST_F(ViewInputTest, ClicksAndDoubleClicksOnAPart) {
    Click(ViewButton::Left, kOnPlain);
    EXPECT_EQ(notices, (std::vector<Notice>{{1002, On(1)}, {1004, On(1)}}));
    notices.clear();
    tick += 1000;
    Click(ViewButton::Left, kOnButton);
    Click(ViewButton::Left, kOnButton);
    Click(ViewButton::Left, kOnButton);
    EXPECT_EQ(notices, (std::vector<Notice>{{1002, On(2)},
                                            {1004, On(2)},
                                            {1002, On(2)},
                                            {1017, On(2)},
                                            {1004, On(2)},
                                            {1002, On(2)},
                                            {1004, On(2)}}))
        << "a third press is no second double click";
    notices.clear();
    tick += 1000;
    Click(ViewButton::Right, kOnPlain);
    Click(ViewButton::Right, kOnPlain);
    EXPECT_EQ(notices,
              (std::vector<Notice>{
                  {1003, On(1)}, {1005, On(1)}, {1003, On(1)}, {1018, On(1)}, {1005, On(1)}}));
    // One left click, three on the button part and two right clicks: 1 + 3 + 2 = 6.
    EXPECT_EQ(demoStops, 6) << "every press stops the demo";
}

// The limits themselves are already too much: 500 ticks later is too late, and 4 pixels away is
// too far. The distance counts in both directions, as (10, 6) lies 4 pixels above the first press.
TEST(DoubleClick, NeedsTimeAndPlace) {
    const struct {
        const char* name;
        QPoint second;
        std::uint32_t after;
        bool isDouble;
    } cases[] = {
        {"SoonAndNear", {12, 11}, 100, true},
        {"TooLate", {10, 10}, 500, false},
        {"TooFarAcross", {14, 10}, 100, false},
        {"TooFarDown", {10, 6}, 100, false},
    };
    for (const auto& c : cases) {
        // A new detector for each case, so that no press of an earlier case can pair with this
        // one.
        DoubleClickDetector detector(500, 4, 4);
        EXPECT_FALSE(detector.Press({10, 10}, 1000));
        EXPECT_EQ(detector.Press(c.second, 1000 + c.after), c.isDouble) << c.name;
    }
}

TEST_F(ViewInputTest, RightClickOpensTheMenuAndARightDragOrbits) {
    const QVector3D start = camera->Position();
    input->Press(ViewButton::Right, {100, 100}, tick);
    // The release is 3 pixels across and 4 up from the press, yet it is a click, because no Move
    // came between them. The next drag moves by one pixel only and opens no menu.
    input->Release({103, 96});
    ASSERT_EQ(menus.size(), 1U);
    EXPECT_EQ(camera->Position(), start);

    Drag(ViewButton::Right, {100, 100}, {101, 100});
    EXPECT_EQ(menus.size(), 1U) << "a single move makes it a drag";
    EXPECT_NE(camera->Position(), start);
    EXPECT_NEAR(scene3d::Distance(*camera), start.length(), 1e-3) << "orbiting keeps the distance";
}

TEST_F(ViewInputTest, LeftDragsPanMoveObjectsOrDoNothing) {
    const QVector3D start = camera->Position();
    // The press point decides: the pointer ends at (30, 25), where nothing is drawn, and still the
    // camera does not pan.
    Drag(ViewButton::Left, kOnButton, kOnButton + QPoint(10, 5));
    EXPECT_EQ(camera->Position(), start) << "a drag from a button part does nothing";
    EXPECT_EQ(object->Root->Position(), QVector3D());

    Drag(ViewButton::Left, kOnNothing, kOnNothing + QPoint(3, 0));
    EXPECT_NE(camera->Position(), start) << "a drag on the background pans";
    EXPECT_EQ(camera->Position().y(), start.y()) << "panning keeps to the floor plane";
    EXPECT_EQ(centre->Position(), QVector3D()) << "the target stays";

    Drag(ViewButton::Left, kOnMovable, kOnMovable + QPoint(4, 4), {.shift = true});
    EXPECT_EQ(object->Root->Position().x(), 0);
    EXPECT_EQ(object->Root->Position().z(), 0);
    EXPECT_NE(object->Root->Position().y(), 0) << "with Shift the object moves up or down only";

    // The drag with Shift has left the object off the floor, so the check on y below shows that
    // the height is kept and not reset to 0.
    const QVector3D before = object->Root->Position();
    Drag(ViewButton::Left, kOnMovable, kOnMovable + QPoint(4, 4));
    EXPECT_NE(object->Root->Position(), before);
    EXPECT_EQ(object->Root->Position().y(), before.y()) << "without Shift it slides on the floor";

    // With both keys held, one drag turns and scales: 30 pixels to the left give a turn of 30, and
    // 5 pixels up give a scale of 1.5.
    Drag(ViewButton::Left, kOnMovable, kOnMovable + QPoint(-30, -5), {.ctrl = true, .alt = true});
    EXPECT_FLOAT_EQ(object->Root->TurnAngle(), 30);
    EXPECT_FLOAT_EQ(object->Root->Scale().x(), 1.5F);
}

TEST_F(ViewInputTest, MovesPastTheCapOrTheHeightLimitsAreUndone) {
    camera->SetPosition({0, 10, 40});
    const QVector3D start = camera->Position();
    // The expected distance comes from where the drag began, about 41.23, and not from the cap:
    // the move is undone as a whole, then the camera is pulled in by the factor.
    Drag(ViewButton::Left, kOnNothing, kOnNothing + QPoint(0, -20));  // away from the target
    EXPECT_NEAR(scene3d::Distance(*camera), start.length() * kBackOffFactor, 1e-3)
        << "snapped back and 1 % closer";

    camera->SetPosition({15, 20, 10});
    // Leaves only 0.5 above the camera's height of 20. The result must be 20 and not 20.5, since a
    // move past the limit is undone rather than cut short at it.
    input->MaxCameraHeight = 20.5F;
    Drag(ViewButton::Right, {100, 100}, {100, 120});  // pitch towards the top
    EXPECT_FLOAT_EQ(camera->Position().y(), 20) << "the old height is put back";
}

// A hidden bar does not give its zone back in the same way everywhere: over the hidden side bar
// the wheel does nothing, over the hidden objects bar it zooms as in the open view.
TEST_F(ViewInputTest, WheelZoomsPitchesTurnsOrDoesNothingByZone) {
    const struct {
        const char* name;
        int zone;
        bool side, bottom, objects;
        WheelAction action;
    } cases[] = {
        {"Anywhere", 7, true, true, true, WheelAction::Zoom},
        {"ShownSideBar", 4, true, true, true, WheelAction::Pitch},
        {"HiddenSideBar", 4, false, true, true, WheelAction::Nothing},
        {"ShownBottomBar", 3, true, true, true, WheelAction::Turn},
        {"CaptionStrip", 1, true, true, true, WheelAction::Nothing},
        {"Corner", 5, true, true, true, WheelAction::Nothing},
        {"ShownObjectsBar", 8, true, true, true, WheelAction::Nothing},
        {"HiddenObjectsBar", 8, true, true, false, WheelAction::Zoom},
        {"Outside", 0, true, true, true, WheelAction::Nothing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WheelActionFor(c.zone, c.side, c.bottom, c.objects), c.action) << c.name;
    }
    const float distance = scene3d::Distance(*camera);
    // One wheel step of -120 brings the camera closer by a factor of 1.1, from about 26.93 to
    // 24.48.
    input->Wheel(-120, WheelAction::Zoom);
    EXPECT_NEAR(scene3d::Distance(*camera), distance / 1.1F, 1e-3);
    input->Wheel(1200, WheelAction::Zoom);  // far past the cap
    // The distance before this call is the base, so the refused zoom ends slightly closer than it
    // began.
    EXPECT_NEAR(scene3d::Distance(*camera), distance / 1.1F * kBackOffFactor, 1e-3);
    const QVector3D before = camera->Position();
    input->Wheel(120, WheelAction::Nothing);
    EXPECT_EQ(camera->Position(), before);
}

TEST_F(ViewInputTest, HoverSetsHintsAndCursors) {
    // Parts[1] is the first part added, the one that On(1) names in the notice.
    object->Parts[1]->HintText = "Plain part";
    input->Move(kOnPlain, {}, 5000);
    EXPECT_EQ(input->PartHint, "Plain part");
    EXPECT_EQ(input->LastMoveTick, 5000U);
    EXPECT_FALSE(input->HideHintRequest);
    EXPECT_EQ(notices, (std::vector<Notice>{{1007, On(1)}}));
    EXPECT_EQ(cursor, ViewCursor::Default);
    input->Move(kOnButton, {}, 5010);
    EXPECT_TRUE(input->HideHintRequest) << "a part without hint takes the hint down";
    EXPECT_EQ(cursor, ViewCursor::PointingHand);
    input->Move(kOnMovable, {}, 5020);
    EXPECT_EQ(cursor, ViewCursor::SizeAll);
    input->Press(ViewButton::Right, kOnNothing, 6000);
    // The pointer has not left the press point, but a move with the right button down is enough to
    // change the cursor.
    input->Move(kOnNothing, {}, 6010);
    EXPECT_EQ(cursor, ViewCursor::SplitHorizontal);
}

}  // namespace
}  // namespace tesmo
