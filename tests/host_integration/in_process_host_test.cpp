// The host's control window and area window as things and users meet them:
// things register and drive their parts over the endpoint layer, the view
// shows it, mouse events on the real window reach the things.

#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <signal.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/area/area_layout.h"
#include "scene3d/gl/offscreen_context.h"
#include "scene3d/gl/scene_view.h"
#include "scene3d/material.h"
#include "scene3d/node.h"
#include "tests/host_integration/in_process_host.h"

namespace tesmo::testing {
namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Packed(int object, int part) {
    return std::to_string(object * 65536 + part);
}

class InProcessHostTest : public ::testing::Test {
protected:
    InProcessHost h;
};

TEST_F(InProcessHostTest, AThingDrivesItsPartsAndTheViewShowsIt) {
    const TestThing thing = h.StartThing(FourCubeModel(h.programDir));
    ASSERT_EQ(h.host.objects.ObjectCount(), 1);
    const ObjectRecord& object = *h.host.objects.ObjectAt(1);
    ASSERT_EQ(object.PartCount, 4);
    EXPECT_TRUE(Has(thing.Notices(), "1000 1")) << "ObjectAssigned";
    EXPECT_TRUE(Has(thing.Notices(), "1001 1")) << "PartList";

    ASSERT_TRUE(h.Act(thing,
                      "set 1 2 1.5\r\n"                               // PositionY of a
                      "set 2 20 0\r\n"                                // hide b
                      "set 3 33 255\r\n"                              // c front diffuse red
                      "text 4 21 Press d\r\n"                         // hint of d
                      "text 1 27 seven\r\n"                           // PartString of a
                      "text 4 26 12:30|>x:32|y:32|bc:65280|bt:z\r\n"  // overlay on d, green
                      "script 3 size:16,16\\nbcolor:0,0,255\\nclear\r\n"
                      "set 9 1 100\r\n"  // out of range: ignored
                      "get 1 27\r\n"
                      "get 1 2\r\n"));
    EXPECT_FLOAT_EQ(object.Parts[1]->SceneObject->Position().y(), 1.5F);
    EXPECT_FALSE(object.Parts[2]->SceneObject->Visible());
    EXPECT_EQ(object.Parts[4]->HintText, "Press d");
    EXPECT_EQ(object.Parts[3]->SceneObject->GetMaterial().TextureImage().pixelColor(0, 0),
              QColor(Qt::blue));
    EXPECT_EQ(object.Parts[4]->SceneObject->GetMaterial().TextureImage().pixelColor(31, 31),
              QColor(Qt::green));
    const std::vector<std::string> log = thing.LogLines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("get 27 ", 0) == 0 && line.ends_with(" 'seven'");
    })) << "PartString comes back as a text";
    EXPECT_TRUE(Has(log, "get 2 1.500000 ''")) << "PositionY comes back as a number";

    // The picture: the hidden cube is gone from its place, the others show.
    h.Pump(100);
    const QImage frame = h.Area().View().GrabFrame();
    const QPoint a = h.ViewPointOf(1, 1);
    const QPoint b = h.ViewPointOf(1, 2);
    const QColor background = frame.pixelColor(2, 2);
    EXPECT_NE(frame.pixelColor(a), background) << "cube a is drawn";
    EXPECT_EQ(frame.pixelColor(b), background) << "cube b is hidden";
}

TEST_F(InProcessHostTest, MouseEventsOnTheViewReachTheThing) {
    const TestThing thing = h.StartThing(FourCubeModel(h.programDir));
    ASSERT_TRUE(h.Act(thing, "set 2 30 1\r\nset 3 23 1\r\n"));  // b is a button, c movable
    scene3d::SceneView& view = h.Area().View();
    const QPoint a = h.ViewPointOf(1, 1);

    QTest::mouseClick(&view, Qt::LeftButton, {}, a);
    h.Pump(600);  // no double click with what follows
    std::vector<std::string> notices = thing.Notices();
    const std::vector<std::string> click(notices.end() - 2, notices.end());
    EXPECT_EQ(click, (std::vector<std::string>{"1002 " + Packed(1, 1), "1004 " + Packed(1, 1)}));

    // A double click as the desktop delivers it: press, release, double
    // click (in place of the second press), release.
    QTest::mousePress(&view, Qt::LeftButton, {}, a);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, a);
    QMouseEvent second(QEvent::MouseButtonDblClick, a, view.mapToGlobal(a), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &second);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, a);
    notices = thing.Notices();
    std::vector<std::string> pressReleases;
    for (const std::string& n : notices) {
        if (n.rfind("1007", 0) != 0)
            pressReleases.push_back(n);
    }
    const std::vector<std::string> lastFive(pressReleases.end() - 5, pressReleases.end());
    EXPECT_EQ(lastFive, (std::vector<std::string>{"1002 " + Packed(1, 1), "1004 " + Packed(1, 1),
                                                  "1002 " + Packed(1, 1), "1017 " + Packed(1, 1),
                                                  "1004 " + Packed(1, 1)}));
    h.Pump(600);

    // A left drag on a movable part moves its whole object; on a button part
    // nothing moves; on the background the camera pans.
    scene3d::Node& root = *h.host.objects.ObjectAt(1)->Root;
    scene3d::Camera& camera = *h.Area().Scene().camera;
    const QVector3D cameraStart = camera.Position();
    const QPoint b = h.ViewPointOf(1, 2);
    QTest::mousePress(&view, Qt::LeftButton, {}, b);
    QTest::mouseMove(&view, b + QPoint(10, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, b + QPoint(10, 0));
    EXPECT_EQ(root.Position(), QVector3D());
    EXPECT_EQ(camera.Position(), cameraStart);
    h.Pump(600);
    const QPoint c = h.ViewPointOf(1, 3);
    QTest::mousePress(&view, Qt::LeftButton, {}, c);
    QTest::mouseMove(&view, c + QPoint(10, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, c + QPoint(10, 0));
    EXPECT_NE(root.Position(), QVector3D());
    EXPECT_EQ(camera.Position(), cameraStart);
    h.Pump(600);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&view, QPoint(15, 5));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(15, 5));
    EXPECT_NE(camera.Position(), cameraStart);
}

// Sends a wheel turn to the widget of an area window under a window point, as
// the desktop's event does (only such events travel on to the parents).
void TurnWheel(AreaWindow& area, QPoint windowPoint, int delta) {
    QWidget* target = area.childAt(windowPoint);
    if (target == nullptr) {
        target = &area;
    }
    const QPoint global = area.mapToGlobal(windowPoint);
    QWheelEvent wheel(target->mapFromGlobal(global), global, QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(target, &wheel);
}

TEST_F(InProcessHostTest, RightButtonAndWheelOnTheRealWindow) {
    const TestThing thing = h.StartThing(FourCubeModel(h.programDir));
    AreaWindow& area = h.Area();
    scene3d::SceneView& view = area.View();
    scene3d::Camera& camera = *area.Scene().camera;
    const QPoint empty(view.width() / 2, view.height() - 60);

    // A right click without movement opens the area menu.
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::mousePress(&view, Qt::RightButton, {}, empty);
    QTest::mouseRelease(&view, Qt::RightButton, {}, empty);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "the area menu is open";
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().value(1)->text(), "Full screen");
    menu->close();
    h.Pump(600);

    // A right drag turns the camera round its target and opens no menu.
    const QVector3D before = camera.Position();
    QTest::mousePress(&view, Qt::RightButton, {}, empty);
    QTest::mouseMove(&view, empty + QPoint(40, 0));
    QTest::mouseRelease(&view, Qt::RightButton, {}, empty + QPoint(40, 0));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_NE(camera.Position(), before);
    const QVector3D target =
        camera.Target() != nullptr ? camera.Target()->WorldPosition() : QVector3D();
    EXPECT_NEAR((camera.Position() - target).length(), (before - target).length(), 0.01F)
        << "an orbit keeps the distance";
    h.Pump(600);

    // The wheel zooms over the view (zone 7) and does nothing over the
    // caption strip.
    const float distance = (camera.Position() - target).length();
    TurnWheel(area, QPoint(area.width() / 2, area.height() / 2), 120);
    const float zoomed = (camera.Position() - target).length();
    EXPECT_NEAR(zoomed, distance * 1.1F, distance * 0.001F)
        << "one notch scales the distance by 1.1";
    TurnWheel(area, QPoint(area.width() / 2, 5), 120);
    EXPECT_FLOAT_EQ((camera.Position() - target).length(), zoomed)
        << "the caption strip takes no wheel";
}

TEST_F(InProcessHostTest, ACloseUpWindowShowsAPartAtThePointerUntilClosed) {
    const TestThing thing = h.StartThing(FourCubeModel(h.programDir));
    scene3d::Node* part3 = h.host.objects.ObjectAt(1)->Parts[3]->SceneObject;
    struct Seen {
        bool open = false;
        bool closeUpMode = false;
        QRect frame;
        QPoint pointer;
        scene3d::Camera* camera = nullptr;
        scene3d::Node* target = nullptr;
    };
    // The command returns only when the close-up window closes: look at it
    // while it is open, then close it as the user would.
    auto lookAndClose = [this](Seen* seen) {
        QTimer::singleShot(300, [this, seen] {
            AreaWindow* closeUp = h.control->Area(2);
            if (closeUp == nullptr) {
                return;
            }
            seen->open = closeUp->isVisible();
            seen->closeUpMode = closeUp->CloseUpMode;
            seen->frame = closeUp->geometry();
            seen->pointer = QCursor::pos();
            seen->camera = closeUp->View().GetCamera();
            seen->target = seen->camera != nullptr ? seen->camera->Target() : nullptr;
            closeUp->close();
        });
    };
    Seen first;
    lookAndClose(&first);
    ASSERT_TRUE(h.Act(thing, "command 1019 " + Packed(1, 3) + "\r\n"));
    ASSERT_TRUE(first.open) << "the close-up window was open while the command ran";
    EXPECT_TRUE(first.closeUpMode);
    EXPECT_EQ(first.frame.size(), QSize(300, 200));
    EXPECT_EQ(first.frame.topLeft(), first.pointer - QPoint(150, 100));
    EXPECT_EQ(first.camera, h.Area().Scene().zoomCamera) << "the first window's zoom camera";
    EXPECT_EQ(first.target, part3);
    EXPECT_FALSE(h.control->Area(2)->isVisible());
    EXPECT_FALSE(h.control->ShutDown()) << "closing the close-up window does not end the host";
    EXPECT_TRUE(h.Area().isVisible());
    EXPECT_EQ(h.host.objects.CurrentArea, 1);
    EXPECT_EQ(h.host.objects.LoadArea, 1) << "later loads still go to the first window";

    // Asked again, the same window opens; a part out of range keeps the target.
    Seen second;
    lookAndClose(&second);
    ASSERT_TRUE(h.Act(thing, "command 1019 " + Packed(1, 9) + "\r\n"));
    EXPECT_TRUE(second.open);
    EXPECT_EQ(h.control->AreaCount(), 2);
    EXPECT_EQ(second.target, part3);
}

TEST_F(InProcessHostTest, ThePointerTimerSleepsOnceThePointerHasLeft) {
    h.StartThing(FourCubeModel(h.programDir));
    AreaWindow& area = h.Area();
    const QPoint overCube = area.View().mapToGlobal(h.ViewPointOf(1, 1));
    QCursor::setPos(overCube);
    QTest::mouseMove(&area.View(), h.ViewPointOf(1, 1));
    h.Pump(300);
    EXPECT_TRUE(area.PointerTimerActive()) << "it runs while the pointer is over the window";
    QCursor::setPos(area.geometry().bottomRight() + QPoint(200, 200));
    h.Pump(500);
    EXPECT_EQ(area.Zone(), ZoneOutside);
    EXPECT_FALSE(area.PointerTimerActive()) << "nothing wakes the host once the pointer left";
}

TEST_F(InProcessHostTest, RemovingObjectTwoOfFourRenumbersTheOthers) {
    std::vector<TestThing> things;
    for (int i = 0; i < 4; ++i) {
        things.push_back(h.StartThing(""));
    }
    ASSERT_EQ(h.host.objects.ObjectCount(), 4);
    h.host.objects.RemoveObject(2);
    EXPECT_EQ(things[1].Notices().back(), "6 2") << "ObjectRemoved to the removed object's thing";
    EXPECT_EQ(things[2].Notices().back(), "1000 2");
    EXPECT_EQ(things[3].Notices().back(), "1000 3");
    EXPECT_EQ(things[0].Notices().back(), "1001 1") << "object 1 hears nothing";
}

TEST_F(InProcessHostTest, AKilledThingLeavesTheHostServingTheOthers) {
    const TestThing doomed = h.StartThing(FourCubeModel(h.programDir));
    const TestThing survivor = h.StartThing(FourCubeModel(h.programDir));
    ASSERT_EQ(::kill(static_cast<pid_t>(doomed.pid), SIGKILL), 0);
    // The dead thing's object goes with it, and the survivor moves up.
    for (int waited = 0; waited < 5000 && h.host.objects.ObjectCount() != 1; waited += 20) {
        h.Pump(20);
    }
    ASSERT_EQ(h.host.objects.ObjectCount(), 1);
    EXPECT_TRUE(Has(survivor.Notices(), "1000 1")) << "the survivor learns its new number";
    QTest::keyClick(&h.Area(), Qt::Key_7);
    EXPECT_TRUE(Has(survivor.Notices(), "1026 " + Packed(1, '7')));
    ASSERT_TRUE(h.Act(survivor, "set 1 1 2.5\r\n"));
    EXPECT_FLOAT_EQ(h.host.objects.ObjectAt(1)->Parts[1]->SceneObject->Position().x(), 2.5F);
}

}  // namespace
}  // namespace tesmo::testing
