#pragma once

// Geometry generators: each returns plain triangles (or line segments) with
// normals and texture coordinates, wound counter-clockwise seen from the side
// the normals point to. Counts below 3 slices or 1 stack are raised to those.

#include <vector>

#include <QVector3D>

#include "scene3d/mesh_data.h"
#include "scene3d/shapes.h"

namespace tesmo::scene3d {

// Most slices, stacks, rings or sides a body is divided into. Model files give
// these numbers; a wild value must not turn into millions of triangles.
inline constexpr int kMaxDivisions = 512;

// A division count brought into [least, kMaxDivisions].
inline int ClampDivisions(int v, int least) {
    return v < least ? least : (v > kMaxDivisions ? kMaxDivisions : v);
}

// Box centred on the origin; a negative size turns the faces across that axis inward.
MeshPart MakeBox(float width, float height, float depth);

struct SphereParams {
    float radius = 0.5f;  // negative: faces inward
    int slices = 16;
    int stacks = 16;
    float top = 90;  // latitude limits in degrees
    float bottom = -90;
    SphereCap topCap = SphereCap::None;
    SphereCap bottomCap = SphereCap::None;
};
MeshPart MakeSphere(const SphereParams& params);

struct CylinderParams {
    float topRadius = 0.5f;
    float bottomRadius = 0.5f;
    float height = 1;
    int slices = 16;
    int stacks = 4;  // no effect: a straight wall is drawn alike with any number of bands
    CylinderParts parts;
};
// Axis along Y from -height/2 (bottom) to +height/2 (top). A top radius of 0 makes a cone.
MeshPart MakeCylinder(const CylinderParams& params);

struct AnnulusParams {
    float topOuter = 0.5f, topInner = 0.3f;
    float bottomOuter = 0.5f, bottomInner = 0.3f;
    float height = 1;
    int slices = 16;
    int stacks = 4;  // no effect, as for the cylinder
};
MeshPart MakeAnnulus(const AnnulusParams& params);

// Torus in the XY plane around the Z axis.
MeshPart MakeTorus(float majorRadius, float minorRadius, int rings, int sides);

// Rectangle in the XY plane facing +Z.
MeshPart MakeRectangle(float width, float height);

// Disk or flat ring in the XY plane facing +Z.
MeshPart MakeDisk(float innerRadius, float outerRadius, int slices);

// Segments joining consecutive points.
MeshPart MakePolyline(const std::vector<QVector3D>& points);

}  // namespace tesmo::scene3d
