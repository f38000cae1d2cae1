/*
 * Checks the triangles generated for the basic bodies: that they enclose the right volume, wind
 * the same way as their normals, respect angle limits and division bounds, and carry the right
 * closed flag. Two helpers walk a mesh part's index list three at a time, one summing volume and
 * the other counting badly wound triangles. Some tests call the mesh functions directly with plain
 * parameters. Others go through shape objects, which keep a mesh until a parameter changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "scene3d/geometry.h"
#include "scene3d/shapes.h"

namespace tesmo::scene3d {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Volume enclosed by a closed triangle mesh, positive when the triangles wind
// counter-clockwise seen from outside (divergence theorem).
double SignedVolume(const MeshPart& part) {
    double volume = 0;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const QVector3D& a = part.positions[part.indices[i]];
        const QVector3D& b = part.positions[part.indices[i + 1]];
        const QVector3D& c = part.positions[part.indices[i + 2]];
        // Each term is the signed volume of the tetrahedron between the origin and one triangle.
        // Over a closed surface the parts outside the body cancel, so the origin may lie anywhere;
        // for an open surface the sum would depend on where it lies.
        volume += QVector3D::dotProduct(a, QVector3D::crossProduct(b, c)) / 6.0;
    }
    return volume;
}

// Number of triangles whose winding disagrees with their vertex normals.
int TrianglesAgainstNormals(const MeshPart& part) {
    int wrong = 0;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        const QVector3D face = QVector3D::crossProduct(part.positions[b] - part.positions[a],
                                                       part.positions[c] - part.positions[a]);
        // Only the sign matters, so the three normals are summed without averaging. Zero counts as
        // wrong as well, which also catches triangles collapsed to a line or a point, for instance
        // at a sphere's pole.
        if (QVector3D::dotProduct(face, part.normals[a] + part.normals[b] + part.normals[c]) <= 0) {
            ++wrong;
        }
    }
    return wrong;
}

struct SolidCase {
    std::string name;
    MeshPart mesh;
    double volume;     // expected signed volume (negative: faces inward)
    double tolerance;  // relative
};

TEST(Geometry, ClosedSolidsEncloseTheirVolumeFacingTheRightWay) {
    // The expected values are the exact formulas, such as pi * (4 - 1) * 1 for the annulus and 2 *
    // pi² * 2 * 0.25 for the torus. Each pair of opposite box faces contributes a third of the
    // volume, so the box with only its x faces reversed sums to 8 + 8 - 8 = 8.
    const std::vector<SolidCase> cases = {
        {"box", MakeBox(2, 3, 4), 24, 1e-6},
        {"inward box from negative sizes", MakeBox(-2, -3, -4), -24, 1e-6},
        {"box inward across x only: its x faces count against", MakeBox(-2, 3, 4), 24.0 / 3, 1e-6},
        {"sphere", MakeSphere({1, 64, 64, 90, -90}), 4.0 / 3 * kPi, 0.01},
        {"inward sphere from negative radius", MakeSphere({-1, 64, 64, 90, -90}), -4.0 / 3 * kPi,
         0.01},
        {"lower half sphere closed by a flat cap", MakeSphere({1, 64, 32, 0, -90, SphereCap::Flat}),
         2.0 / 3 * kPi, 0.01},
        {"cylinder", MakeCylinder({1, 1, 2, 64, 3, {}}), 2 * kPi, 0.01},
        {"cone from a zero top radius", MakeCylinder({0, 1, 3, 64, 2, {}}), kPi, 0.01},
        {"annulus", MakeAnnulus({2, 1, 2, 1, 1, 64, 2}), 3 * kPi, 0.01},
        {"torus", MakeTorus(2, 0.5f, 64, 32), 2 * kPi * kPi * 2 * 0.25, 0.01},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        const double volume = SignedVolume(c.mesh);
        // Flat facets lie inside the curves they stand for, so round bodies come out slightly
        // small. A circle of 64 segments loses about 0.16% of its area, and the torus with 64 and
        // 32 steps about 0.8% of its volume, which the 1% still allows.
        EXPECT_NEAR(volume, c.volume, std::abs(c.volume) * c.tolerance + 1e-6);
    }
}

TEST(Geometry, EveryTriangleWindsWithItsNormals) {
    const std::vector<std::pair<std::string, MeshPart>> cases = {
        {"box", MakeBox(1, 1, 1)},
        {"inward box", MakeBox(-1, -1, -1)},
        {"sphere with caps", MakeSphere({0.5f, 7, 5, 60, -30, SphereCap::Flat, SphereCap::Flat})},
        {"inward sphere", MakeSphere({-50, 48, 48})},
        {"cylinder", MakeCylinder({1, 2, 1, 5, 3, {}})},
        {"annulus", MakeAnnulus({})},
        {"torus", MakeTorus(1, 1, 16, 8)},
        {"rectangle", MakeRectangle(2.5f, 2)},
        {"ring", MakeDisk(1, 3, 16)},
    };
    for (const auto& [name, mesh] : cases) {
        SCOPED_TRACE(name);
        // An empty mesh would have no wrong triangles and pass unchecked. The size check below
        // matters too, because the helper uses the position indices to read the normals.
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        EXPECT_EQ(TrianglesAgainstNormals(mesh), 0);
    }
}

TEST(Geometry, ConeOfThreeSlicesVertexByVertex) {
    Cone cone;
    cone.SetBottomRadius(1);
    cone.SetHeight(2);
    cone.SetSlices(3);
    cone.SetStacks(1);
    const MeshPart& part = cone.Mesh().parts.at(0);
    // Three side triangles, each reaching the tip, and three bottom triangles
    // meeting at the centre of the base.
    ASSERT_EQ(part.TriangleCount(), 6u);
    int sideTriangles = 0, bottomTriangles = 0;
    for (size_t i = 0; i < part.indices.size(); i += 3) {
        int tips = 0, centres = 0, rims = 0;
        for (size_t k = 0; k < 3; ++k) {
            const QVector3D p = part.positions[part.indices[i + k]];
            // With a height of 2 centred on the origin, the tip is at y = 1 and the base at y =
            // -1. qFuzzyCompare is relative, so a zero matches nothing but an exact zero; the
            // centre is therefore compared after adding (1, 1, 1), which puts its x and z near 1.
            if (qFuzzyCompare(p, QVector3D(0, 1, 0))) {
                ++tips;
            } else if (qFuzzyCompare(p + QVector3D(1, 1, 1), QVector3D(1, 0, 1))) {
                ++centres;
            } else {
                // A rim point: on the base, at radius 1, at a multiple of 120 degrees.
                EXPECT_NEAR(p.y(), -1, 1e-6);
                EXPECT_NEAR(std::hypot(p.x(), p.z()), 1, 1e-6);
                // The angle in units of 120 degrees, which has to be a whole number for a corner
                // of the three-sided base.
                const float slice = std::atan2(p.z(), p.x()) / (2 * kPi / 3);
                EXPECT_NEAR(slice, std::round(slice), 1e-5);
                ++rims;
            }
        }
        // Side and bottom triangles both have two corners on the rim, so the third corner alone
        // tells them apart.
        EXPECT_EQ(rims, 2);
        sideTriangles += tips == 1;
        bottomTriangles += centres == 1;
    }
    EXPECT_EQ(sideTriangles, 3);
    EXPECT_EQ(bottomTriangles, 3);
    // The slanted sides' normals lean up by atan(radius / height).
    for (size_t v = 0; v < part.positions.size(); ++v) {
        // Picks the vertices at the tip. The slope there is atan(1 / 2) = 26.6 degrees, so the
        // normal's y is 1 / sqrt(5) = 0.447.
        if (part.positions[v].y() > 0.99f) {
            EXPECT_NEAR(part.normals[v].y(), std::sin(std::atan(0.5f)), 1e-5);
        }
    }
}

TEST(Geometry, SphereAngleLimitsCutTheBody) {
    struct Case {
        std::string name;
        float top, bottom;
        SphereCap topCap, bottomCap;
        float minY, maxY;
        bool flatTop, flatBottom;
    };
    // The limits are latitudes in degrees, so the band from -30 to 30 ends at y = sin(30°) = 0.5
    // on either side. The whole sphere asks for flat caps but must not get any, as nothing is cut
    // off at the poles.
    const std::vector<Case> cases = {
        {"whole sphere", 90, -90, SphereCap::Flat, SphereCap::Flat, -1, 1, false, false},
        {"top limit 0 leaves the lower half, open", 0, -90, SphereCap::None, SphereCap::None, -1, 0,
         false, false},
        {"top limit 0 with a flat cap", 0, -90, SphereCap::Flat, SphereCap::None, -1, 0, true,
         false},
        {"band between -30 and 30 capped both ends", 30, -30, SphereCap::Flat, SphereCap::Flat,
         -0.5f, 0.5f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sphere sphere;
        sphere.SetRadius(1);
        sphere.SetTop(c.top);
        sphere.SetBottom(c.bottom);
        sphere.SetTopCap(c.topCap);
        sphere.SetBottomCap(c.bottomCap);
        const MeshData& mesh = sphere.Mesh();
        EXPECT_NEAR(mesh.bounds.min.y(), c.minY, 1e-5);
        EXPECT_NEAR(mesh.bounds.max.y(), c.maxY, 1e-5);
        const MeshPart& part = mesh.parts.at(0);
        bool flatTop = false, flatBottom = false;
        for (size_t v = 0; v < part.positions.size(); ++v) {
            // A cap's centre: on the axis, with a straight up or down normal.
            if (std::hypot(part.positions[v].x(), part.positions[v].z()) < 1e-6f &&
                std::abs(part.positions[v].y()) < 0.99f) {
                // The 0.99 limit above keeps the real poles out, because their normals point
                // straight up or down too and would pass for caps.
                flatTop |= part.normals[v].y() > 0.999f;
                flatBottom |= part.normals[v].y() < -0.999f;
            }
        }
        EXPECT_EQ(flatTop, c.flatTop);
        EXPECT_EQ(flatBottom, c.flatBottom);
    }
}

TEST(Geometry, RegeneratedOnlyWhenAParameterChanges) {
    Sphere sphere;
    // The serial stands for one build of the mesh, so comparing serials shows whether the
    // triangles were made again.
    const uint64_t first = sphere.Mesh().serial;
    EXPECT_EQ(sphere.Mesh().serial, first);
    sphere.SetRadius(sphere.Radius());
    sphere.SetPosition({1, 2, 3});
    EXPECT_EQ(sphere.Mesh().serial, first) << "same value or a move must not rebuild the triangles";
    sphere.SetSlices(5);
    EXPECT_NE(sphere.Mesh().serial, first);
}

// Division counts come straight from model files: a wild one must stay a
// drawable body instead of an allocation that takes the host down.
TEST(Geometry, DivisionCountsStayWithinBounds) {
    Sphere sphere;
    sphere.SetSlices(2147483647);
    sphere.SetStacks(-5);
    // The largest int is cut to the upper bound and -5 is raised to one stack. The torus below
    // needs at least three sides, the fewest that can enclose a tube.
    EXPECT_EQ(sphere.Slices(), kMaxDivisions);
    EXPECT_EQ(sphere.Stacks(), 1);
    Torus torus;
    torus.SetRings(1000000);
    torus.SetSides(0);
    EXPECT_EQ(torus.Rings(), kMaxDivisions);
    EXPECT_EQ(torus.Sides(), 3);
    size_t triangles = 0;
    for (const MeshPart& part : torus.Mesh().parts) {
        triangles += part.indices.size() / 3;
    }
    // A torus has one quad, or two triangles, for every ring and side: at most 2 * kMaxDivisions *
    // 3 after both counts are limited.
    EXPECT_LE(triangles, size_t{2} * kMaxDivisions * 3);
}

}  // namespace
}  // namespace tesmo::scene3d

namespace tesmo::scene3d {
namespace {

// The renderer skips the back faces of closed bodies, so a body marked closed
// that can be looked into would show holes.
TEST(Geometry, OnlyBodiesThatCannotBeLookedIntoAreClosed) {
    // Reversing all three axes turns every face inward alike, so that box still counts as closed.
    // Reversing one axis leaves the x faces at odds with the other four, and skipping back faces
    // would then drop the wrong ones.
    const std::vector<std::pair<std::string, std::pair<MeshPart, bool>>> cases = {
        {"box", {MakeBox(1, 2, 3), true}},
        {"inward box", {MakeBox(-1, -1, -1), true}},
        {"box inward across one axis", {MakeBox(-1, 1, 1), false}},
        {"whole sphere", {MakeSphere({}), true}},
        {"cut sphere without caps", {MakeSphere({1, 8, 8, 45, -90}), false}},
        {"cut sphere with a flat cap", {MakeSphere({1, 8, 8, 45, -90, SphereCap::Flat}), true}},
        {"cylinder", {MakeCylinder({}), true}},
        {"cylinder sides only", {MakeCylinder({1, 1, 1, 8, 1, {true, false, false}}), false}},
        {"cone without bottom", {MakeCylinder({0, 1, 1, 8, 1, {true, true, false}}), false}},
        {"torus", {MakeTorus(1, 0.2f, 8, 8), true}},
        {"rectangle", {MakeRectangle(1, 1), false}},
        {"disk", {MakeDisk(0, 1, 8), false}},
    };
    for (const auto& [name, c] : cases) {
        EXPECT_EQ(c.first.closed, c.second) << name;
    }
}

}  // namespace
}  // namespace tesmo::scene3d
