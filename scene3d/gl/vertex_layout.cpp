/*
 * Turns mesh parts into interleaved float arrays, uploads them with their indices and describes
 * the layout to OpenGL. AppendVertices fills the CPU array, UploadBuffers copies it into a buffer
 * pair and leaves both buffers bound, and PointAttributes describes whichever array buffer is
 * bound at that moment, so it has to follow the bind.
 */
#include "scene3d/gl/vertex_layout.h"

#include <QMatrix3x3>

namespace tesmo::scene3d {

void AppendVertices(const MeshPart& part, const QMatrix4x4* world, std::vector<float>& out,
                    Box* bounds) {
    const QMatrix3x3 normalMatrix = world ? world->normalMatrix() : QMatrix3x3();
    out.reserve(out.size() + part.positions.size() * kVertexFloats);
    for (size_t i = 0; i < part.positions.size(); ++i) {
        QVector3D p = part.positions[i];
        // A part may have fewer normals or texture coordinates than positions. The gaps get +Z and
        // (0, 0), so each vertex still takes eight floats.
        QVector3D n = i < part.normals.size() ? part.normals[i] : QVector3D(0, 0, 1);
        const QVector2D t = i < part.texCoords.size() ? part.texCoords[i] : QVector2D(0, 0);
        if (world) {
            p = world->map(p);
            const QMatrix3x3& m = normalMatrix;
            n = QVector3D(m(0, 0) * n.x() + m(0, 1) * n.y() + m(0, 2) * n.z(),
                          m(1, 0) * n.x() + m(1, 1) * n.y() + m(1, 2) * n.z(),
                          m(2, 0) * n.x() + m(2, 1) * n.y() + m(2, 2) * n.z());
        }
        out.insert(out.end(), {p.x(), p.y(), p.z(), n.x(), n.y(), n.z(), t.x(), t.y()});
        if (bounds) {
            bounds->Add(p);
        }
    }
}

void UploadBuffers(QOpenGLFunctions* gl, const std::vector<float>& vertices,
                   const std::vector<uint32_t>& indices, GLuint& vertexBuffer,
                   GLuint& indexBuffer) {
    // Only vertexBuffer is tested, so the two names must be zero together or made together.
    if (vertexBuffer == 0) {
        gl->glGenBuffers(1, &vertexBuffer);
        gl->glGenBuffers(1, &indexBuffer);
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
}

void PointAttributes(QOpenGLFunctions* gl) {
    constexpr int stride = kVertexFloats * sizeof(float);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
    // Offsets are in bytes: with 4-byte floats the normal starts at 12, the texture coordinate at
    // 24 and the next vertex at 32.
    gl->glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
}

}  // namespace tesmo::scene3d
