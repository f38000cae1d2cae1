/*
 * Checks which part of the view must be drawn again between two frames. Each frame collects a draw
 * list from the scene and hands it to one tracker, which compares it with the frame before. Tests
 * therefore draw a first frame, note the screen rectangles, change something and look at the next
 * answer. Changes to a body should cost only its own area, while camera, light and size changes
 * cost the whole view.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scene3d/draw_list.h"
#include "scene3d/frame_change_tracker.h"
#include "scene3d/shapes.h"
#include "tests/scene3d/test_scene.h"

namespace tesmo::scene3d {
namespace {

constexpr QSize kPixels{400, 300};

// Two cubes far apart on either side of the view and a light; each case
// changes something between two frames and says what must be drawn again.
struct TrackerScene {
    TrackerScene() {
        left = area.top->Create<Cube>("left");
        left->SetPosition({-6, 0, 0});
        right = area.top->Create<Cube>("right");
        right->SetPosition({6, 0, 0});
        light = area.scene.Root().Create<LightSource>("light");
        light->SetPosition({50, 50, 50});
    }

    // Every call counts as a frame and becomes the state that the following call is compared with,
    // so an extra call between a change and its check would swallow the change.
    FrameChangeTracker::Redraw Next(bool forceWhole = false) {
        const DrawList list = CollectDrawList(area.scene.Root(), *area.camera);
        return tracker.Next(list, ViewProjection(), kPixels, forceWhole);
    }
    QMatrix4x4 ViewProjection() const {
        return area.camera->ProjectionMatrix(kPixels) * area.camera->ViewMatrix();
    }
    // Uses the node's present world matrix, so the rectangle from before a change has to be taken
    // before making it.
    QRect RectOf(const Node& node) const {
        return FrameChangeTracker::ScreenRect({&node, node.WorldMatrix()}, ViewProjection(),
                                              kPixels);
    }

    AreaScene area{{0, 0, 30}, kPixels.width()};
    Cube* left = nullptr;
    Cube* right = nullptr;
    LightSource* light = nullptr;
    FrameChangeTracker tracker;
};

TEST(FrameChangeTracker, RedrawsOnlyWhatChanged) {
    enum class Expect { Nothing, LeftOnly, Whole };
    struct Case {
        std::string name;
        std::function<void(TrackerScene&)> change;
        Expect expect;
    };
    const Case cases[] = {
        {"nothing", [](TrackerScene&) {}, Expect::Nothing},
        {"colour",
         [](TrackerScene& s) {
             s.left->EditMaterial().front.diffuse = {1, 0, 0, 1};
         },
         Expect::LeftOnly},
        {"turn", [](TrackerScene& s) { s.left->SetTurnAngle(30); }, Expect::LeftOnly},
        {"geometry", [](TrackerScene& s) { s.left->SetSize(2, 2, 2); }, Expect::LeftOnly},
        {"hidden", [](TrackerScene& s) { s.left->SetVisible(false); }, Expect::LeftOnly},
        {"removed", [](TrackerScene& s) { s.left->Free(); }, Expect::LeftOnly},
        {"camera",
         [](TrackerScene& s) {
             s.area.camera->SetPosition({0, 1, 30});
         },
         Expect::Whole},
        {"light",
         [](TrackerScene& s) {
             s.light->SetPosition({0, 50, 50});
         },
         Expect::Whole},
        {"light off", [](TrackerScene& s) { s.light->SetShining(false); }, Expect::Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene and tracker for each case keep one change from showing up in the next.
        TrackerScene s;
        ASSERT_TRUE(s.Next().whole) << "the first frame is whole";
        // Taken now because the "removed" case frees the left cube, after which s.left must not be
        // used.
        const QRect leftBefore = s.RectOf(*s.left);
        const QRect rightRect = s.RectOf(*s.right);
        // If the two rectangles overlapped, redrawing the left cube would touch the right one too
        // and the LeftOnly check would mean nothing.
        ASSERT_FALSE(leftBefore.intersects(rightRect));
        c.change(s);
        const FrameChangeTracker::Redraw redraw = s.Next();
        switch (c.expect) {
            case Expect::Nothing:
                EXPECT_FALSE(redraw.whole);
                EXPECT_TRUE(redraw.area.isEmpty());
                break;
            case Expect::LeftOnly:
                EXPECT_FALSE(redraw.whole);
                // Asks for containment rather than equality, which leaves room for a margin around
                // the body or for its new outline.
                EXPECT_TRUE(redraw.area.contains(leftBefore));
                EXPECT_FALSE(redraw.area.intersects(rightRect));
                break;
            case Expect::Whole:
                EXPECT_TRUE(redraw.whole);
                break;
        }
        EXPECT_TRUE(s.Next().area.isEmpty()) << "a frame without changes after it";
    }
}

TEST(FrameChangeTracker, AMovedNodeRedrawsWhereItWasAndWhereItIs) {
    TrackerScene s;
    s.Next();
    const QRect before = s.RectOf(*s.left);
    s.left->SetPosition({-2, 3, 0});
    const QRect after = s.RectOf(*s.left);
    // With the two places apart, an area that covers only one of them cannot pass both checks
    // below.
    ASSERT_FALSE(before.intersects(after));
    const FrameChangeTracker::Redraw redraw = s.Next();
    ASSERT_FALSE(redraw.whole);
    EXPECT_TRUE(redraw.area.contains(before));
    EXPECT_TRUE(redraw.area.contains(after));

    // A child moves with its parent although its own values stay.
    Cube* child = s.left->Create<Cube>("child");
    child->SetPosition({0, -3, 0});
    // Draws the new child once, so that the next frame compares its movement and not its first
    // appearance.
    s.Next(true);
    const QRect childBefore = s.RectOf(*child);
    // The child's world position goes from (-2, 0, 0) to (-2, 2, 0), though its own stays (0, -3,
    // 0). The tracker has to compare world matrices to notice.
    s.left->SetPosition({-2, 5, 0});
    EXPECT_TRUE(s.Next().area.contains(childBefore | s.RectOf(*child)));
}

TEST(FrameChangeTracker, WholeFramesWhenForcedResizedOrPartlyBehindTheEye) {
    TrackerScene s;
    s.Next();
    EXPECT_TRUE(s.Next(true).whole);

    const DrawList list = CollectDrawList(s.area.scene.Root(), *s.area.camera);
    // The list and matrix are those of the frame before; one more pixel of width is the only
    // difference.
    EXPECT_TRUE(s.tracker.Next(list, s.ViewProjection(), QSize(401, 300), false).whole);
    s.tracker.Forget();
    EXPECT_TRUE(s.Next().whole);

    // A body the eye is inside of may cover any pixel.
    s.right->SetPosition({0, 0, 30});
    const FrameChangeTracker::Redraw redraw = s.Next();
    // The cube is now centred on the eye at (0, 0, 30), so part of it lies behind the eye and the
    // area must grow to all 400 by 300 pixels.
    EXPECT_EQ(redraw.area, QRect(QPoint(0, 0), kPixels));
    EXPECT_TRUE(redraw.whole);
}

}  // namespace
}  // namespace tesmo::scene3d
