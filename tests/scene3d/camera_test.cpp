/*
 * Checks the functions that orbit, zoom and pan a camera around its target, using positions small
 * enough to work out by hand. The fixture gives each test a fresh scene with the target at the
 * origin and the camera at (15, 20, 10). Tests then move either node, call an operation and
 * compare the new position, distance or pan vector. The last ones go through the view and
 * projection matrices to see how large an object appears.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "scene3d/camera_ops.h"
#include "scene3d/scene.h"

namespace tesmo::scene3d {
namespace {

void ExpectNear(const QVector3D& actual, const QVector3D& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

class CameraOps : public ::testing::Test {
protected:
    CameraOps() {
        target = scene.Root().Create<Node>("CamCentr1");
        camera = scene.Root().Create<Camera>("GLCamera1");
        camera->SetPosition({15, 20, 10});
        camera->SetTarget(target);
    }

    // Angle between the camera's up vector and the direction from the target to the camera.
    double Pitch() const {
        const QVector3D n = (camera->Position() - target->Position()).normalized();
        // Rounding can push the dot product of two unit vectors just past 1, where acos would
        // return NaN.
        return std::acos(std::clamp<double>(QVector3D::dotProduct(camera->Up(), n), -1, 1));
    }

    Scene scene;
    Node* target;
    Camera* camera;
};

TEST_F(CameraOps, OrbitStopsShortOfThePoles) {
    const float distance = Distance(*camera);
    Orbit(*camera, -720, 0);
    // The angle is clamped at 0.001 radians from the up axis. Its cosine is 0.9999995, where one
    // float step of about 6e-8 shifts the angle by about 6e-5, so a much tighter tolerance would
    // fail on rounding.
    EXPECT_NEAR(Pitch(), 0.001, 1e-4);
    EXPECT_NEAR(Distance(*camera), distance, 1e-3);
    Orbit(*camera, -10, 0);
    EXPECT_NEAR(Pitch(), 0.001, 1e-4) << "pushing on at the pole stays there";
    Orbit(*camera, 720, 0);
    EXPECT_NEAR(Pitch(), std::numbers::pi - 0.001, 1e-4);
}

TEST_F(CameraOps, OrbitMovesAsTheRightHandRuleSays) {
    struct Case {
        std::string name;
        QVector3D start;
        float pitch, turn;
        QVector3D expected;
    };
    // A 90 degree turn about +Y takes (10, 0, 0) to (0, 0, -10). A 45 degree pitch splits the
    // radius of 10 into 7.07 sideways and 7.07 up or down.
    const std::vector<Case> cases = {
        {"no move leaves the camera in place", {15, 20, 10}, 0, 0, {15, 20, 10}},
        {"turn 90 goes counter-clockwise seen from above", {10, 0, 0}, 0, 90, {0, 0, -10}},
        {"negative pitch climbs towards the up side",
         {10, 0, 0},
         -45,
         0,
         {10 / std::sqrt(2.0f), 10 / std::sqrt(2.0f), 0}},
        {"positive pitch sinks away from it",
         {10, 0, 0},
         45,
         0,
         {10 / std::sqrt(2.0f), -10 / std::sqrt(2.0f), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->SetPosition(c.start);
        Orbit(*camera, c.pitch, c.turn);
        ExpectNear(camera->Position(), c.expected);
    }
}

TEST_F(CameraOps, OrbitAroundAMovedTarget) {
    target->SetPosition({5, 5, 5});
    camera->SetPosition({15, 5, 5});
    // Only the offset (10, 0, 0) from the target turns, giving (-10, 0, 0) and so (-5, 5, 5).
    // Turning about the origin would end at (-15, 5, -5).
    Orbit(*camera, 0, 180);
    ExpectNear(camera->Position(), {-5, 5, 5});
}

TEST_F(CameraOps, WithoutTargetNothingMovesAndDistanceIsOne) {
    camera->SetTarget(nullptr);
    Orbit(*camera, 30, 30);
    ScaleDistance(*camera, 2);
    ExpectNear(camera->Position(), {15, 20, 10});
    EXPECT_EQ(Distance(*camera), 1);
}

TEST_F(CameraOps, ScaleDistanceIsMeasuredFromTheTarget) {
    target->SetPosition({1, 1, 1});
    camera->SetPosition({3, 5, 1});
    // The offset (2, 4, 0) grows to (3, 6, 0) and is added back to the target at (1, 1, 1).
    ScaleDistance(*camera, 1.5f);
    ExpectNear(camera->Position(), {4, 7, 1});
    EXPECT_NEAR(Distance(*camera), 1.5f * std::sqrt(20.0f), 1e-5);
}

TEST_F(CameraOps, PlaneVectors) {
    struct Case {
        std::string name;
        QVector3D position;
        bool xy;
        float dx, dy, ratio;
        QVector3D expected;
    };
    // v = T - P; XZ: (-v.z sx + v.x sy, 0, v.x sx + v.z sy); XY: (v.y sx + v.x sy, v.y sy - v.x sx,
    // 0)
    const std::vector<Case> cases = {
        {"XZ sideways, looking along +Z", {0, 5, -10}, false, 1, 0, 2, {-2, 0, 0}},
        {"XZ forward, looking along +Z", {0, 5, -10}, false, 0, 1, 2, {0, 0, 2}},
        {"XZ diagonal view, both moves", {-3, 7, -4}, false, 5, 5, 1, {-1, 0, 7}},
        {"XY sideways, looking along +Y", {0, -10, 3}, true, 1, 0, 1, {1, 0, 0}},
        {"XY up, looking along +X", {-4, 0, 9}, true, 0, 2, 0.5f, {1, 0, 0}},
        {"XZ straight down: the floor length is zero so the ratio is used as is",
         {0, 10, 0},
         false,
         1,
         1,
         1,
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->SetPosition(c.position);
        // sx and sy are dx and dy times the ratio, divided by the length of v within the plane.
        // For the diagonal case v is (3, -7, 4), its floor length is 5 and both factors are 5 * 1
        // / 5 = 1, which gives (-4 + 3, 0, 3 + 4).
        const QVector3D v = c.xy ? PlaneVectorXY(*camera, c.dx, c.dy, c.ratio)
                                 : PlaneVectorXZ(*camera, c.dx, c.dy, c.ratio);
        ExpectNear(v, c.expected);
    }
}

TEST_F(CameraOps, ScreenToWorldRatio) {
    camera->SetFocalLength(37.5f);
    EXPECT_NEAR(ScreenToWorldRatio(*camera), std::sqrt(725.0f) * 0.12f / 37.5f, 1e-6);
}

// Width of a 10-unit object at the target, seen across the view, as a
// fraction of the view's width.
float SpanOfTenUnits(const Camera& camera, QSize size) {
    const QMatrix4x4 m = camera.ProjectionMatrix(size) * camera.ViewMatrix();
    // Takes the camera's x axis back into world space; mapVector leaves the translation out. The
    // points at plus and minus 5 along it are centred on the origin, so the result holds only
    // while the target stands there.
    const QVector3D right = camera.ViewMatrix().inverted().mapVector({1, 0, 0}).normalized();
    const float left = m.map(-5 * right).x(), rightX = m.map(5 * right).x();
    return (rightX - left) / 2;  // normalised device coordinates span 2
}

TEST_F(CameraOps, FocalLengthOfAnEighthOfTheWidthShowsTenUnitsAcrossAboutHalf) {
    // Focal lengths of 37.5 and 100 must show the same share of the view, since only their ratio
    // to the width counts.
    for (int width : {300, 800}) {
        SCOPED_TRACE(width);
        camera->SetFocalLength(static_cast<float>(width) / 8);
        const float span = SpanOfTenUnits(*camera, QSize(width, width));
        EXPECT_GT(span, 0.4f);
        EXPECT_LT(span, 0.6f);
    }
    camera->SetFocalLength(300.0f / 8);
    const float span = SpanOfTenUnits(*camera, QSize(300, 300));
    camera->SetFocalLength(300.0f / 4);
    EXPECT_NEAR(SpanOfTenUnits(*camera, QSize(300, 300)), 2 * span, 1e-5)
        << "twice the focal length, twice the size";
}

}  // namespace
}  // namespace tesmo::scene3d
