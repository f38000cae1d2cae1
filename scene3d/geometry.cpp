#include "scene3d/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tesmo::scene3d {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}

// One flat face of four corners given counter-clockwise seen from `normal`.
void AddQuad(MeshPart& part, const QVector3D (&c)[4], const QVector3D& normal) {
    const QVector2D uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    uint32_t i[4];
    for (int k = 0; k < 4; ++k) {
        i[k] = part.AddVertex(c[k], normal, uv[k]);
    }
    part.AddTriangle(i[0], i[1], i[2]);
    part.AddTriangle(i[0], i[2], i[3]);
}

// A grid of (rows + 1) x (columns + 1) vertices made into quads.
void AddGridTriangles(MeshPart& part, uint32_t first, int rows, int columns) {
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            uint32_t b = a + 1;
            uint32_t d = a + stride;
            uint32_t e = d + 1;
            auto area = [&](uint32_t x, uint32_t y, uint32_t z) {
                return QVector3D::crossProduct(part.positions[y] - part.positions[x],
                                               part.positions[z] - part.positions[x])
                    .lengthSquared();
            };
            // Rows that shrink to a point (poles, cone tips) give one triangle, not two.
            if (area(a, b, e) > 1e-14f) {
                part.AddTriangle(a, b, e);
            }
            if (area(a, e, d) > 1e-14f) {
                part.AddTriangle(a, e, d);
            }
        }
    }
}

// A flat ring (or disk when inner is 0) at height y, with the given normal.
void AddFlatRing(MeshPart& part, float y, float inner, float outer, int slices,
                 const QVector3D& normal) {
    const uint32_t first = static_cast<uint32_t>(part.positions.size());
    for (int ring = 0; ring < 2; ++ring) {
        const float r = ring == 0 ? inner : outer;
        for (int s = 0; s <= slices; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
            const float x = std::cos(a), z = std::sin(a);
            const float scale = outer != 0 ? r / outer : 0;
            part.AddVertex({r * x, y, r * z}, normal,
                           {0.5f + 0.5f * x * scale, 0.5f + 0.5f * z * scale});
        }
    }
    AddGridTriangles(part, first, 1, slices);
}

// The side wall of a body of revolution around Y: radius from r0 at y0 to r1 at y1.
// Built as one band whatever the stack count: along a wall line the position
// and texture coordinate change linearly and the normal not at all, so the
// interpolation across one band gives exactly what more bands would, while
// each extra band costs a software rasteriser set-up work for slivers.
void AddWall(MeshPart& part, float y0, float r0, float y1, float r1, int slices, bool inward) {
    const uint32_t first = static_cast<uint32_t>(part.positions.size());
    const float h = y1 - y0;
    for (int band = 0; band <= 1; ++band) {
        const float t = static_cast<float>(band);
        const float y = band == 0 ? y0 : y1;
        const float r = band == 0 ? r0 : r1;
        for (int s = 0; s <= slices; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
            const float x = std::cos(a), z = std::sin(a);
            QVector3D n = QVector3D(x * h, r0 - r1, z * h).normalized();
            if (inward) {
                n = -n;
            }
            part.AddVertex({r * x, y, r * z}, n,
                           {static_cast<float>(s) / static_cast<float>(slices), t});
        }
    }
    AddGridTriangles(part, first, 1, slices);
}

}  // namespace

MeshPart MakeBox(float width, float height, float depth) {
    MeshPart part;
    const float x = width / 2, y = height / 2, z = depth / 2;
    // The normals stay those of a box with positive sizes, so a mirrored
    // (negative) size leaves the face across that axis pointing inward.
    AddQuad(part, {{x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}}, {1, 0, 0});
    AddQuad(part, {{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}}, {-1, 0, 0});
    AddQuad(part, {{-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}}, {0, 1, 0});
    AddQuad(part, {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}, {0, -1, 0});
    AddQuad(part, {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}}, {0, 0, 1});
    AddQuad(part, {{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}}, {0, 0, -1});
    OrientTrianglesToNormals(part);
    // Mixed signs turn only some faces inward; then both sides may show.
    part.closed = (width > 0 && height > 0 && depth > 0) || (width < 0 && height < 0 && depth < 0);
    return part;
}

MeshPart MakeSphere(const SphereParams& params) {
    MeshPart part;
    const int slices = std::max(3, params.slices);
    const int stacks = std::max(1, params.stacks);
    const float top = std::clamp(params.top, -90.0f, 90.0f);
    const float bottom = std::clamp(params.bottom, -90.0f, top);
    const uint32_t first = 0;
    for (int st = 0; st <= stacks; ++st) {
        const float t = static_cast<float>(st) / static_cast<float>(stacks);
        const float lat = Radians(bottom + (top - bottom) * t);
        for (int s = 0; s <= slices; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
            // Unit direction; with a negative radius the position mirrors while
            // the normal stays, so it points inward.
            const QVector3D u(std::cos(lat) * std::cos(a), std::sin(lat),
                              std::cos(lat) * std::sin(a));
            part.AddVertex(params.radius * u, u,
                           {static_cast<float>(s) / static_cast<float>(slices), t});
        }
    }
    AddGridTriangles(part, first, stacks, slices);
    const float radius = params.radius;
    if (top < 90 && params.topCap == SphereCap::Flat) {
        const float lat = Radians(top);
        AddFlatRing(part, radius * std::sin(lat), 0, radius * std::cos(lat), slices, {0, 1, 0});
    }
    if (bottom > -90 && params.bottomCap == SphereCap::Flat) {
        const float lat = Radians(bottom);
        AddFlatRing(part, radius * std::sin(lat), 0, radius * std::cos(lat), slices, {0, -1, 0});
    }
    OrientTrianglesToNormals(part);
    part.closed = (top >= 90 || params.topCap == SphereCap::Flat) &&
                  (bottom <= -90 || params.bottomCap == SphereCap::Flat);
    return part;
}

MeshPart MakeCylinder(const CylinderParams& params) {
    MeshPart part;
    const int slices = std::max(3, params.slices);
    const float halfHeight = params.height / 2;
    if (params.parts.sides) {
        AddWall(part, -halfHeight, params.bottomRadius, halfHeight, params.topRadius, slices,
                false);
    }
    if (params.parts.top && params.topRadius != 0) {
        AddFlatRing(part, halfHeight, 0, params.topRadius, slices, {0, 1, 0});
    }
    if (params.parts.bottom && params.bottomRadius != 0) {
        AddFlatRing(part, -halfHeight, 0, params.bottomRadius, slices, {0, -1, 0});
    }
    OrientTrianglesToNormals(part);
    part.closed = params.parts.sides && (params.parts.top || params.topRadius == 0) &&
                  (params.parts.bottom || params.bottomRadius == 0) && params.topRadius >= 0 &&
                  params.bottomRadius >= 0 && params.height > 0;
    return part;
}

MeshPart MakeAnnulus(const AnnulusParams& params) {
    MeshPart part;
    const int slices = std::max(3, params.slices);
    const float halfHeight = params.height / 2;
    AddWall(part, -halfHeight, params.bottomOuter, halfHeight, params.topOuter, slices, false);
    AddWall(part, -halfHeight, params.bottomInner, halfHeight, params.topInner, slices, true);
    AddFlatRing(part, halfHeight, params.topInner, params.topOuter, slices, {0, 1, 0});
    AddFlatRing(part, -halfHeight, params.bottomInner, params.bottomOuter, slices, {0, -1, 0});
    OrientTrianglesToNormals(part);
    part.closed = params.height > 0 && params.topOuter >= params.topInner &&
                  params.bottomOuter >= params.bottomInner;
    return part;
}

MeshPart MakeTorus(float majorRadius, float minorRadius, int rings, int sides) {
    MeshPart part;
    rings = std::max(3, rings);
    sides = std::max(3, sides);
    for (int i = 0; i <= rings; ++i) {
        const float u = 2 * kPi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= sides; ++j) {
            const float v = 2 * kPi * static_cast<float>(j) / static_cast<float>(sides);
            const QVector3D n(std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v));
            const QVector3D c(majorRadius * std::cos(u), majorRadius * std::sin(u), 0);
            part.AddVertex(c + minorRadius * n, n,
                           {static_cast<float>(i) / static_cast<float>(rings),
                            static_cast<float>(j) / static_cast<float>(sides)});
        }
    }
    AddGridTriangles(part, 0, rings, sides);
    OrientTrianglesToNormals(part);
    part.closed = minorRadius > 0 && majorRadius >= minorRadius;
    return part;
}

MeshPart MakeRectangle(float width, float height) {
    MeshPart part;
    const float x = width / 2, y = height / 2;
    AddQuad(part, {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}}, {0, 0, 1});
    OrientTrianglesToNormals(part);
    return part;
}

MeshPart MakeDisk(float innerRadius, float outerRadius, int slices) {
    // Built as a ring in the XZ plane facing +Y, then turned to face +Z.
    MeshPart part;
    AddFlatRing(part, 0, innerRadius, outerRadius, std::max(3, slices), {0, 1, 0});
    for (size_t i = 0; i < part.positions.size(); ++i) {
        const QVector3D& q = part.positions[i];
        part.positions[i] = QVector3D(q.x(), -q.z(), q.y());
        part.normals[i] = QVector3D(0, 0, 1);
    }
    OrientTrianglesToNormals(part);
    return part;
}

MeshPart MakePolyline(const std::vector<QVector3D>& points) {
    MeshPart part;
    part.primitive = Primitive::Lines;
    part.positions = points;
    for (size_t i = 1; i < points.size(); ++i) {
        part.indices.push_back(static_cast<uint32_t>(i - 1));
        part.indices.push_back(static_cast<uint32_t>(i));
    }
    return part;
}

}  // namespace tesmo::scene3d
