/*
 * Grows bounding boxes, appends vertices and triangles to mesh parts, and completes a mesh once
 * its parts are filled. Finish has to run after the last change to the parts, because the
 * appending methods leave bounds, onlyTriangles and serial untouched.
 */
#include "scene3d/mesh_data.h"

#include <atomic>

namespace tesmo::scene3d {

void Box::Add(const QVector3D& p) {
    min = QVector3D(std::min(min.x(), p.x()), std::min(min.y(), p.y()), std::min(min.z(), p.z()));
    max = QVector3D(std::max(max.x(), p.x()), std::max(max.y(), p.y()), std::max(max.z(), p.z()));
}

void Box::Add(const Box& other) {
    // An empty box holds min 1e30 and max -1e30; adding those as points would stretch this box
    // over the whole range.
    if (!other.IsEmpty()) {
        Add(other.min);
        Add(other.max);
    }
}

uint32_t MeshPart::AddVertex(const QVector3D& p, const QVector3D& n, const QVector2D& t) {
    positions.push_back(p);
    normals.push_back(n);
    texCoords.push_back(t);
    return static_cast<uint32_t>(positions.size() - 1);
}

void MeshPart::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

size_t MeshData::TriangleCount() const {
    size_t count = 0;
    for (const MeshPart& part : parts) {
        count += part.TriangleCount();
    }
    return count;
}

void MeshData::Finish() {
    static std::atomic<uint64_t> nextSerial{1};
    bounds = Box{};
    onlyTriangles = true;
    for (const MeshPart& part : parts) {
        for (const QVector3D& p : part.positions) {
            bounds.Add(p);
        }
        onlyTriangles = onlyTriangles && part.primitive == Primitive::Triangles;
    }
    serial = nextSerial++;
}

void OrientTrianglesToNormals(MeshPart& part) {
    if (part.primitive != Primitive::Triangles || part.normals.size() != part.positions.size()) {
        return;
    }
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const QVector3D& a = part.positions[part.indices[i]];
        const QVector3D& b = part.positions[part.indices[i + 1]];
        const QVector3D& c = part.positions[part.indices[i + 2]];
        QVector3D n = part.normals[part.indices[i]] + part.normals[part.indices[i + 1]] +
                      part.normals[part.indices[i + 2]];
        // For a = (0, 0, 0), b = (0, 1, 0), c = (1, 0, 0) the cross product is (0, 0, -1). With
        // three +Z normals the dot product is -3, so b and c trade places. A result of zero, as
        // for a degenerate triangle, leaves the order alone.
        if (QVector3D::dotProduct(QVector3D::crossProduct(b - a, c - a), n) < 0) {
            std::swap(part.indices[i + 1], part.indices[i + 2]);
        }
    }
}

}  // namespace tesmo::scene3d
