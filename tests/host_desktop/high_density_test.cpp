// The host on a screen of two device pixels to the logical pixel (Qt's
// scale factor 2, set before the application object exists): the 3D view
// draws at device pixels, a click lands on the calculator key drawn under the
// pointer, and the window's frame stays in logical pixels while the X server
// sees it at twice the size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "host/area/area_window.h"
#include "host/area/demo_mode.h"
#include "runner/things/calculator/calculator_keys.h"
#include "scene3d/gl/offscreen_context.h"
#include "scene3d/gl/scene_view.h"
#include "scene3d/node.h"
#include "tests/host_integration/in_process_host.h"

namespace tesmo::testing {
namespace {

// Where the picture differs, in its own (device) pixels; empty when nowhere.
QRect ChangedPixels(const QImage& before, const QImage& after) {
    QRect changed;
    for (int y = 0; y < before.height() && y < after.height(); ++y) {
        for (int x = 0; x < before.width() && x < after.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

class HighDensity : public ::testing::Test {
protected:
    HighDensity() : h(true) {}

    // The calculator's object number, 0 while there is none.
    int Calculator() { return h.ShownObject("CALC-T1"); }
    PartRecord* Part(const std::string& name) { return h.PartNamed(Calculator(), name); }
    // What the calculator's display says.
    std::string Display() {
        const PartRecord* display = Part("indik");
        return display != nullptr ? display->HintText : std::string();
    }

    InProcessHost h;
};

TEST_F(HighDensity, TheViewDrawsAtDevicePixelsAndAClickReachesTheKeyDrawnThere) {
    for (int waited = 0; waited < 20000 && (Calculator() == 0 || Display().empty()); waited += 50) {
        h.Pump(50);
    }
    ASSERT_NE(Calculator(), 0) << "the first start shows the calculator";
    // A press in the view ends the first start's demo.
    scene3d::SceneView& view = h.Area().View();
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(3, 3));
    h.Pump(400);
    ASSERT_FALSE(h.Area().Demo().On());

    ASSERT_EQ(view.devicePixelRatioF(), 2.0);
    const QImage shown = view.GrabFrame();
    EXPECT_EQ(shown.size(), view.size() * 2) << "drawn at logical size and stretched";

    // The key's place is read from the picture, not from the camera, so a
    // view that draws a different field of view than it picks in is caught.
    PartRecord* seven = Part(runner::KeyPartName(runner::CalculatorKey::Digit7));
    ASSERT_NE(seven, nullptr);
    ASSERT_NE(seven->SceneObject, nullptr);
    seven->SceneObject->SetVisible(false);
    const QImage withoutKey = view.GrabFrame();
    seven->SceneObject->SetVisible(true);
    const QRect key = ChangedPixels(withoutKey, view.GrabFrame());
    ASSERT_FALSE(key.isEmpty()) << "the key is not drawn";
    const QPoint centre(key.center().x() / 2, key.center().y() / 2);
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre);
    for (int waited = 0; waited < 5000 && Display() != "7"; waited += 50) {
        h.Pump(50);
    }
    EXPECT_EQ(Display(), "7") << "clicked at " << centre.x() << "," << centre.y();
}

TEST(HighDensityFrame, TheSavedFrameStaysInLogicalPixels) {
    InProcessHost h;  // its window saved at 100,100 400x300
    AreaWindow& area = h.Area();
    EXPECT_EQ(area.RestoreBounds(), QRect(100, 100, 400, 300));
    // The X server sees twice that.
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(x), 0);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(x, xcb_get_geometry(x, static_cast<xcb_window_t>(area.winId())),
                               nullptr),
        &std::free);
    xcb_disconnect(x);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(QRect(geometry->x, geometry->y, geometry->width, geometry->height),
              QRect(200, 200, 800, 600));
}

}  // namespace
}  // namespace tesmo::testing

// The scale factor takes effect only when set before the application object
// is made; listing the tests needs no display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    QApplication app(argc, argv);
    tesmo::scene3d::StartSharedGlEarly();
    return RUN_ALL_TESTS();
}
