#include "scene3d/gl/batch_cache.h"

#include <algorithm>
#include <cstring>

namespace tesmo::scene3d {

void BatchCache::Sign(const std::vector<BatchMember>& members, std::vector<Signature>& out) {
    out.resize(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        out[i].meshSerial = members[i].meshSerial;
        out[i].partIndex = members[i].partIndex;
        std::memcpy(out[i].world, members[i].world.constData(), sizeof(out[i].world));
    }
}

void BatchCache::Build(QOpenGLFunctions* gl, const std::vector<BatchMember>& members,
                       const QVector3D& eye, Batch& batch) {
    size_t vertexCount = 0, indexCount = 0;
    for (const BatchMember& m : members) {
        vertexCount += m.part->positions.size();
        indexCount += m.part->indices.size();
    }
    std::vector<float> vertices;
    vertices.reserve(vertexCount * 8);
    std::vector<uint32_t> indices;
    indices.reserve(indexCount);
    batch.bounds = Box();
    // Nearest members first, as seen when the batch is built, so that more of
    // the hidden fragments fail the depth test before they are shaded.
    std::vector<const BatchMember*> order;
    for (const BatchMember& m : members) {
        order.push_back(&m);
    }
    auto distance = [&eye](const BatchMember* m) {
        return (m->world.map(QVector3D(0, 0, 0)) - eye).lengthSquared();
    };
    std::stable_sort(order.begin(), order.end(), [&](const BatchMember* a, const BatchMember* b) {
        return distance(a) < distance(b);
    });
    for (const BatchMember* member : order) {
        const BatchMember& m = *member;
        const MeshPart& part = *m.part;
        const uint32_t first = static_cast<uint32_t>(vertices.size() / 8);
        // Normals are not normalised here: the per-part path sends them through
        // the normal matrix unnormalised too, so both interpolate alike.
        const QMatrix3x3 normalMatrix = m.world.normalMatrix();
        for (size_t i = 0; i < part.positions.size(); ++i) {
            const QVector3D p = m.world.map(part.positions[i]);
            const QVector3D n = i < part.normals.size() ? part.normals[i] : QVector3D(0, 0, 1);
            const QVector2D t = i < part.texCoords.size() ? part.texCoords[i] : QVector2D(0, 0);
            const float nx = normalMatrix(0, 0) * n.x() + normalMatrix(0, 1) * n.y() +
                             normalMatrix(0, 2) * n.z();
            const float ny = normalMatrix(1, 0) * n.x() + normalMatrix(1, 1) * n.y() +
                             normalMatrix(1, 2) * n.z();
            const float nz = normalMatrix(2, 0) * n.x() + normalMatrix(2, 1) * n.y() +
                             normalMatrix(2, 2) * n.z();
            vertices.insert(vertices.end(), {p.x(), p.y(), p.z(), nx, ny, nz, t.x(), t.y()});
            batch.bounds.Add(p);
        }
        // A mirroring transform turns the winding around; turn it back so one
        // front-face rule holds for the whole batch.
        const bool mirrored = m.world.determinant() < 0;
        for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
            const uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
            if (mirrored) {
                indices.insert(indices.end(), {first + a, first + c, first + b});
            } else {
                indices.insert(indices.end(), {first + a, first + b, first + c});
            }
        }
    }
    if (batch.vertices == 0) {
        gl->glGenBuffers(1, &batch.vertices);
        gl->glGenBuffers(1, &batch.indices);
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, batch.vertices);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STATIC_DRAW);
    // Each batch keeps its own index buffer starting at offset 0: drawing a
    // range out of one shared index buffer made every draw call scan it.
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.indices);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    batch.indexCount = static_cast<GLsizei>(indices.size());
}

const Batch* BatchCache::Get(QOpenGLFunctions* gl, const Key& key,
                             const std::vector<BatchMember>& members, const QVector3D& eye,
                             uint64_t frame) {
    Sign(members, scratch_);
    auto [it, inserted] = entries_.try_emplace(key);
    Entry& entry = it->second;
    entry.lastFrame = frame;
    if (!inserted && scratch_ == entry.built) {
        entry.seen = entry.built;
        return &entry.batch;
    }
    if (!inserted && scratch_ != entry.seen) {
        // Changed since the last frame: wait until it holds still.
        std::swap(entry.seen, scratch_);
        return nullptr;
    }
    Build(gl, members, eye, entry.batch);
    entry.built = scratch_;
    entry.seen = scratch_;
    return &entry.batch;
}

void BatchCache::ReleaseUnused(QOpenGLFunctions* gl, uint64_t frame, uint64_t unusedFrames) {
    std::vector<GLuint> buffers;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastFrame > unusedFrames) {
            if (it->second.batch.vertices != 0) {
                buffers.push_back(it->second.batch.vertices);
                buffers.push_back(it->second.batch.indices);
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    if (!buffers.empty()) {
        gl->glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    }
}

}  // namespace tesmo::scene3d
