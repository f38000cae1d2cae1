#pragma once

#include <QVector2D>
#include <QVector3D>

#include <cstdint>
#include <vector>

namespace tesmo::scene3d {

// Axis-aligned box; empty until a point is added.
struct Box {
    QVector3D min{1e30f, 1e30f, 1e30f};
    QVector3D max{-1e30f, -1e30f, -1e30f};

    bool IsEmpty() const { return min.x() > max.x(); }
    // Corner `index` (0..7): bit 0 picks max x, bit 1 max y, bit 2 max z.
    QVector3D Corner(int index) const {
        return {index & 1 ? max.x() : min.x(), index & 2 ? max.y() : min.y(),
                index & 4 ? max.z() : min.z()};
    }
    void Add(const QVector3D& p);
    void Add(const Box& other);
};

enum class Primitive { Triangles, Lines };

// One drawable piece of geometry: plain arrays produced on the CPU. Picking
// casts rays against exactly these triangles; the renderer uploads them as they are.
struct MeshPart {
    Primitive primitive = Primitive::Triangles;
    std::vector<QVector3D> positions;
    std::vector<QVector3D> normals;    // one per position (may be empty for lines)
    std::vector<QVector2D> texCoords;  // one per position (may be empty)
    std::vector<uint32_t> indices;     // 3 per triangle or 2 per line segment
    int materialIndex = -1;            // -1: the node's own material
    // True when the triangles enclose a volume and face away from it, so their back
    // sides can never be seen and need not be drawn.
    bool closed = false;

    // Appends a vertex and returns its index.
    uint32_t AddVertex(const QVector3D& p, const QVector3D& n, const QVector2D& t);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    size_t TriangleCount() const {
        return primitive == Primitive::Triangles ? indices.size() / 3 : 0;
    }
};

// All geometry of one node, in the node's own space.
struct MeshData {
    std::vector<MeshPart> parts;
    Box bounds;
    // Unique across the process each time geometry is (re)generated; GPU copies are keyed by it.
    uint64_t serial = 0;
    // No part is made of lines (set by Finish).
    bool onlyTriangles = true;

    // Recomputes bounds and onlyTriangles and draws a new serial.
    void Finish();
    // Triangles of all parts.
    size_t TriangleCount() const;
};

// Makes every triangle wind counter-clockwise when seen from the side its
// vertex normals point to, so front faces follow the normals.
void OrientTrianglesToNormals(MeshPart& part);

}  // namespace tesmo::scene3d
