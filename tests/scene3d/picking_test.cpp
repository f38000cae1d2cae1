/*
 * Checks which node, and at what depth, Pick reports for a pixel of a small view. Each test gets a
 * fresh scene, owned by the fixture through an AreaScene; it hangs bodies under the top node and
 * then passes PickAt a pixel, either a fixed one such as the centre (50, 50) or one that Project
 * derives from a world point. No renderer is created: Pick gets the scene's root, the camera, the
 * view size and the pixel.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scene3d/camera.h"
#include "scene3d/flat_shapes.h"
#include "scene3d/helpers.h"
#include "scene3d/picking.h"
#include "scene3d/scene.h"
#include "scene3d/shapes.h"
#include "tests/scene3d/test_scene.h"

namespace tesmo::scene3d {
namespace {

// A camera on +Z looking at the origin of a 100 x 100 view; a 2-unit cube at
// the origin covers about 25 pixels across.
class Picking : public ::testing::Test {
protected:
    Picking()
        : area({0, 0, 10}, kSize.width()), scene(area.scene), top(area.top), camera(area.camera) {}

    Cube* AddCube(Node* parent, const std::string& name, const QVector3D& position,
                  float size = 2) {
        Cube* cube = parent->Create<Cube>(name);
        cube->SetPosition(position);
        cube->SetSize(size, size, size);
        return cube;
    }

    // The view pixel where a world point is drawn.
    QPoint Project(const QVector3D& world) const {
        // QMatrix4x4::map divides by w, so points in view already come out between -1 and 1. The
        // view's y grows downwards, hence 1 - y: (0, 0) becomes pixel (50, 50), and y = 1 becomes
        // row 0.
        const QVector3D ndc = (camera->ProjectionMatrix(kSize) * camera->ViewMatrix()).map(world);
        return QPoint(static_cast<int>((ndc.x() + 1) / 2 * kSize.width()),
                      static_cast<int>((1 - ndc.y()) / 2 * kSize.height()));
    }

    Node* PickAt(QPoint p, const PickOptions& options = {}) {
        return Pick(scene.Root(), *camera, kSize, p, options).node;
    }

    static constexpr QSize kSize{100, 100};
    // Must stay ahead of scene, top and camera: members are initialised in the order of
    // declaration, and those three refer into area.
    AreaScene area;
    Scene& scene;
    Node* top;
    Camera* camera;
};

TEST_F(Picking, RayThroughTheCentreHitsTheCubeAndTheCornerMisses) {
    Cube* cube = AddCube(top, "cube", {0, 0, 0});
    EXPECT_EQ(PickAt({50, 50}), cube);
    EXPECT_EQ(PickAt({2, 2}), nullptr);
    const PickHit hit = Pick(scene.Root(), *camera, kSize, {50, 50});
    EXPECT_NEAR(hit.depth, 9, 1e-3) << "the front face is 9 units in front of the camera";
}

TEST_F(Picking, TheNearerOfTwoOverlappingPartsWins) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near one added first" : "far one added first");
        top->FreeChildren();
        Cube* nearCube = nullptr;
        if (nearFirst) {
            nearCube = AddCube(top, "nearCube", {0, 0, 3});
            // Shifted by half a unit, this cube still spans x from -0.5 to 1.5 and so lies under
            // the centre ray; its front is at z = 1, the near cube's at z = 4.
            AddCube(top, "farCube", {0.5f, 0, 0});
        } else {
            AddCube(top, "farCube", {0.5f, 0, 0});
            nearCube = AddCube(top, "nearCube", {0, 0, 3});
        }
        EXPECT_EQ(PickAt({50, 50}), nearCube);
    }
}

TEST_F(Picking, HiddenNodesAndDummyCubesAreNeverHit) {
    Cube* far = AddCube(top, "far", {0, 0, -2});
    Cube* hidden = AddCube(top, "hidden", {0, 0, 2});
    hidden->SetVisible(false);
    EXPECT_EQ(PickAt({50, 50}), far);

    // A visible cube under a hidden one is not drawn, so not hit either.
    AddCube(hidden, "underHidden", {0, 0, 1});
    // underHidden's own flag is untouched and it stands at z = 2 + 1 = 3, ahead of far at -2, so
    // the hidden parent alone must rule it out.
    EXPECT_EQ(PickAt({50, 50}), far);

    // A dummy cube in front is not hit, but its children are.
    DummyCube* dummy = top->Create<DummyCube>("dummy");
    dummy->SetPosition({0, 0, 4});
    dummy->SetCubeSize(3);
    EXPECT_EQ(PickAt({50, 50}), far);
    Cube* inDummy = AddCube(dummy, "inDummy", {0, 0, 0}, 0.5f);
    EXPECT_EQ(PickAt({50, 50}), inDummy);
}

TEST_F(Picking, APartHungUnderAnotherIsHitWhereItIsDrawn) {
    Cube* parent = AddCube(top, "parent", {2, 0, 0}, 1);
    parent->SetTurnAngle(90);
    parent->SetScale({2, 2, 2});
    Cube* child = AddCube(top, "child", {0, 1.5f, 0}, 0.5f);
    // The move must keep the child's local position: (0, 1.5, 0) doubled by the parent's scale and
    // added to (2, 0, 0) gives (2, 3, 0). The turn about the up axis leaves a point on that axis
    // where it is.
    ASSERT_TRUE(child->MoveTo(parent));
    // Scaled by the parent: drawn at (2, 3, 0), not at (0, 1.5, 0) nor (2, 1.5, 0).
    EXPECT_EQ(PickAt(Project({2, 3, 0})), child);
    EXPECT_EQ(PickAt(Project({0, 1.5f, 0})), nullptr);
}

TEST_F(Picking, ASpriteIsHitFacingTheCameraWhereAPlaneIsSeenEdgeOn) {
    // Turned 90 degrees, a rectangle faces +X: edge-on to a camera on +Z.
    Plane* plane = top->Create<Plane>("plane");
    plane->SetWidth(3);
    plane->SetHeight(3);
    plane->SetTurnAngle(90);
    EXPECT_EQ(PickAt({50, 50}), nullptr);
    Sprite* sprite = top->Create<Sprite>("sprite");
    sprite->SetWidth(3);
    sprite->SetHeight(3);
    sprite->SetTurnAngle(90);
    EXPECT_EQ(PickAt({50, 50}), sprite);
    EXPECT_EQ(PickAt(Project({1.2f, 1.2f, 0})), sprite)
        << "its whole face counts, not only its middle";
}

TEST_F(Picking, TheSquareCatchesAThinLineTheCentreRayMisses) {
    Lines* line = top->Create<Lines>("line");
    line->SetNodes({{-1, -3, 0}, {-1, 3, 0}});
    const QPoint onLine = Project({-1, 0, 0});
    struct Case {
        std::string name;
        int offset;
        int square;
        bool hit;
    };
    const std::vector<Case> cases = {
        {"one pixel beside the line, 3 x 3", 1, 3, true},
        {"one pixel beside the line, centre only", 1, 1, false},
        {"three pixels beside the line, 3 x 3", 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickOptions options;
        // A square of 3 reaches one pixel to either side of the picked one, so from offset 1 it
        // gets back to the line, while from offset 3 it ends two pixels short.
        options.squareSize = c.square;
        EXPECT_EQ(PickAt(onLine + QPoint(c.offset, 0), options), c.hit ? line : nullptr);
    }
}

TEST_F(Picking, AtMost64HitsAreConsidered) {
    // 70 cubes in a row along the view, drawn from the farthest to the nearest:
    // only the first 64 drawn count, so the nearest of those wins.
    std::vector<Cube*> cubes;
    for (int i = 0; i < 70; ++i) {
        cubes.push_back(AddCube(top, "c" + std::to_string(i),
                                {0, 0, -50.0f + static_cast<float>(i) * 0.5f}, 3));
    }
    // cubes[63] stands at z = -50 + 31.5 = -18.5 and cubes[69] at -15.5; a size of 3 puts all 70
    // across the centre ray.
    EXPECT_EQ(PickAt({50, 50}), cubes[63]);
    PickOptions all;
    all.maxHits = 100;
    EXPECT_EQ(PickAt({50, 50}, all), cubes[69]);
}

TEST_F(Picking, TheBoundingBoxTestNeverChangesTheAnswer) {
    // The fixed seed makes runs repeatable with one standard library, though the distributions may
    // give other numbers with another. The comparison below holds no fixed answers, so it works
    // for either.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-4, 4), size(-1.5f, 1.5f), angle(0, 360);
    for (int i = 0; i < 40; ++i) {
        Node* node = nullptr;
        switch (i % 3) {
            case 0: {
                auto* cube = top->Create<Cube>("n" + std::to_string(i));
                cube->SetSize(size(random), size(random), size(random));  // negative sizes too
                node = cube;
                break;
            }
            case 1: {
                auto* sphere = top->Create<Sphere>("n" + std::to_string(i));
                sphere->SetRadius(size(random));
                node = sphere;
                break;
            }
            default:
                node = top->Create<Torus>("n" + std::to_string(i));
                break;
        }
        node->SetPosition({place(random), place(random), place(random)});
        node->SetTurnAngle(angle(random));
        node->SetPitchAngle(angle(random));
    }
    PickOptions brute;
    brute.boundsTest = false;
    // Hits are counted over a grid of 20 x 20 = 400 pixels, because two ways of picking that both
    // find nothing would agree as well.
    int hits = 0;
    for (int y = 0; y < 100; y += 5) {
        for (int x = 0; x < 100; x += 5) {
            Node* withBounds = PickAt({x, y});
            EXPECT_EQ(withBounds, PickAt({x, y}, brute)) << x << "," << y;
            hits += withBounds != nullptr;
        }
    }
    EXPECT_GT(hits, 50) << "the scene should cover a good part of the view";
}

}  // namespace
}  // namespace tesmo::scene3d
