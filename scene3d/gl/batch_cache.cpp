/*
 * Merges mesh pieces into shared vertex and index buffers and decides when a merged batch may be
 * reused. Get reduces the members to signatures and compares them with those stored under the key,
 * then returns the batch, puts off the work or calls Build. ReleaseUnused goes by the frame number
 * Get last stored, so both need the same frame counter.
 */
#include "scene3d/gl/batch_cache.h"

#include <algorithm>
#include <cstring>

#include "scene3d/gl/vertex_layout.h"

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
    size_t indexCount = 0;
    for (const BatchMember& m : members) {
        indexCount += m.part->indices.size();
    }
    std::vector<float> vertices;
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
    // The order is fixed at build time. The eye is not part of a signature, so a camera move alone
    // causes no rebuild.
    std::stable_sort(order.begin(), order.end(), [&](const BatchMember* a, const BatchMember* b) {
        return distance(a) < distance(b);
    });
    for (const BatchMember* m : order) {
        // Part indices count from 0, so each member's are shifted by the vertices already present:
        // after 24 vertices, index 2 becomes 26.
        const uint32_t first = static_cast<uint32_t>(vertices.size() / kVertexFloats);
        AppendVertices(*m->part, &m->world, vertices, &batch.bounds);
        // A mirroring transform turns the winding around; turn it back so one
        // front-face rule holds for the whole batch.
        const bool mirrored = m->world.determinant() < 0;
        const std::vector<uint32_t>& from = m->part->indices;
        // An incomplete triple at the end is left out: 7 indices give two triangles.
        for (size_t i = 0; i + 2 < from.size(); i += 3) {
            const uint32_t a = from[i], b = from[i + 1], c = from[i + 2];
            if (mirrored) {
                indices.insert(indices.end(), {first + a, first + c, first + b});
            } else {
                indices.insert(indices.end(), {first + a, first + b, first + c});
            }
        }
    }
    UploadBuffers(gl, vertices, indices, batch.vertices, batch.indices);
    batch.indexCount = static_cast<GLsizei>(indices.size());
}

const Batch* BatchCache::Get(QOpenGLFunctions* gl, const Key& key,
                             const std::vector<BatchMember>& members, const QVector3D& eye,
                             uint64_t frame) {
    Sign(members, scratch_);
    auto [it, inserted] = entries_.try_emplace(key);
    Entry& entry = it->second;
    entry.lastFrame = frame;
    // Back at the built state, the buffers are still right, even if a change was pending.
    if (!inserted && scratch_ == entry.built) {
        entry.seen.clear();  // nothing pending
        return &entry.batch;
    }
    // If a member moves in frame 10 and then rests, frame 10 stores the new signature and returns
    // nullptr; frame 11 finds it equal to seen and rebuilds. A new key skips the wait and is built
    // at once.
    if (!inserted && scratch_ != entry.seen) {
        // Changed since the last frame: wait until it holds still.
        std::swap(entry.seen, scratch_);
        return nullptr;
    }
    Build(gl, members, eye, entry.batch);
    // Swapping instead of copying leaves the old storage in scratch_, which the next Sign
    // overwrites.
    std::swap(entry.built, scratch_);
    entry.seen.clear();
    // The pointer stays valid while other keys are added, as map entries do not move, but ends
    // when ReleaseUnused erases this entry.
    return &entry.batch;
}

void BatchCache::ReleaseUnused(QOpenGLFunctions* gl, uint64_t frame, uint64_t unusedFrames) {
    std::vector<GLuint> buffers;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With unusedFrames 10 at frame 100, a batch last used in frame 90 stays and one from 89
        // goes. The subtraction is unsigned, so frame must not be behind lastFrame.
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
    // The names were gathered before their entries were erased, so one GL call deletes them all;
    // it needs a current context.
    if (!buffers.empty()) {
        gl->glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    }
}

}  // namespace tesmo::scene3d
