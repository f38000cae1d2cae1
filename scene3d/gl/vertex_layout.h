#pragma once

#include <QMatrix4x4>
#include <QOpenGLFunctions>

#include <cstdint>
#include <vector>

#include "scene3d/mesh_data.h"

namespace tesmo::scene3d {

// The one vertex layout of every GPU buffer: position (attribute 0), normal
// (1) and texture coordinate (2), as consecutive floats.
inline constexpr int kVertexFloats = 8;

// Appends the vertices of `part` in that layout. With `world`, positions are
// placed by it and normals turned by its normal matrix (not normalised: the
// shader normalises after interpolating, as for untransformed parts); the
// placed positions are added to `bounds` when given.
void AppendVertices(const MeshPart& part, const QMatrix4x4* world, std::vector<float>& out,
                    Box* bounds = nullptr);

// Fills the buffer pair, making the buffers first when they are 0. Each pair
// holds its own indices from offset 0: drawing a range out of one shared
// index buffer made every draw call scan it.
void UploadBuffers(QOpenGLFunctions* gl, const std::vector<float>& vertices,
                   const std::vector<uint32_t>& indices, GLuint& vertexBuffer, GLuint& indexBuffer);

// Points the three attributes at the bound array buffer.
void PointAttributes(QOpenGLFunctions* gl);

}  // namespace tesmo::scene3d
