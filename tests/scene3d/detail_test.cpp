/*
 * Checks how round shapes drop divisions when they appear small on screen. The first test asks for
 * the division count directly, with sizes on both sides of the tolerance. The second goes through
 * the shapes' own meshes, comparing addresses to tell a kept mesh from a separate one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "scene3d/detail.h"
#include "scene3d/flat_shapes.h"
#include "scene3d/shapes.h"

namespace tesmo::scene3d {
namespace {

TEST(OutlineDetail, FewerSegmentsOnlyWhileTheOutlineStaysWithinTolerance) {
    struct Case {
        const char* name;
        RoundEdge edge;
        float radiusPixels;
        int expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // A chord over an angle s strays from its arc by radius * (1 - cos(s / 2)). Twelve segments at
    // 11 px give 11 * (1 - cos 15°) = 0.38. Four segments over a half circle also span 45 degrees
    // each, so they match eight over a full one.
    const std::vector<Case> cases = {
        {"large circle keeps its segments", {1, 16, 3}, 1000, 16},
        {"12 segments leave 0.38 px at 11 px, 10 would leave 0.54", {1, 16, 3}, 11, 12},
        {"8 segments leave 0.42 px at 5.5 px, 6 would leave 0.74", {1, 16, 3}, 5.5f, 8},
        {"never fewer than the least", {1, 16, 3}, 0.5f, 3},
        {"counts between the ladder's steps", {1, 15, 3}, 3.3f, 6},
        {"a count below the ladder's next step stays", {1, 11, 3}, 11, 11},
        {"half-circle arc of stacks", {1, 4, 1, 180}, 5.5f, 4},
        {"tiny half-circle arc", {1, 4, 1, 180}, 1, 2},
        {"already at the least", {1, 3, 3}, 0.1f, 3},
        {"an unknown size keeps the full count", {1, 16, 3}, inf, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CoarsestDivisions(c.edge, c.radiusPixels, kOutlineTolerancePixels), c.expected);
    }
}

TEST(OutlineDetail, RoundBodySeenSmallGetsFewerTrianglesInsideItsOutline) {
    Torus torus;
    torus.SetMajorRadius(1);
    torus.SetMinorRadius(0.3f);
    const MeshData& full = torus.Mesh();
    EXPECT_EQ(&torus.MeshForPixels(1000), &full) << "seen large: the full mesh";
    const MeshData& small = torus.MeshForPixels(10);
    EXPECT_LT(small.TriangleCount(), full.TriangleCount());
    EXPECT_NE(small.serial, full.serial) << "a GPU copy of its own";
    // Chords lie inside their arcs, so the coarse body stays inside the true one.
    const QVector3D extent(1.3f, 1.3f, 0.3f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(small.bounds.max[axis], extent[axis] + 1e-5f);
        EXPECT_GE(small.bounds.min[axis], -extent[axis] - 1e-5f);
    }
    EXPECT_EQ(&torus.MeshForPixels(10), &small) << "kept while nothing changes";

    // The outer radius becomes 2.3, while the mesh kept from before reached 1.3 at most, so an x
    // bound above 2 can only come from a rebuild.
    torus.SetMajorRadius(2);
    EXPECT_GT(torus.MeshForPixels(10).bounds.max.x(), 2) << "rebuilt after a change";

    Cube cube;
    EXPECT_EQ(&cube.MeshForPixels(0.01f), &cube.Mesh()) << "no round edges: always full";
    Disk disk;
    EXPECT_LT(disk.MeshForPixels(2).TriangleCount(), disk.Mesh().TriangleCount());
}

}  // namespace
}  // namespace tesmo::scene3d
