#pragma once

#include <QMatrix4x4>
#include <QOpenGLFunctions>

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "scene3d/mesh_data.h"

namespace tesmo::scene3d {

// One piece that goes into a batch, placed in the world.
struct BatchMember {
    const MeshPart* part;
    uint64_t meshSerial;  // of the mesh the part belongs to
    size_t partIndex;
    QMatrix4x4 world;
};

// Pieces drawn alike, with their vertices already in world space, in one
// buffer pair. Triangles of mirrored members are turned around, so every
// triangle faces the way its normals point with counter-clockwise winding.
struct Batch {
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    Box bounds;  // in world space
};

// A software rasteriser spends several microseconds on every draw call, so
// sibling parts that look alike are merged into one draw. Batches are kept
// per key (the parent node and how the pieces look) and rebuilt when their
// members change. A group that changes on consecutive frames (a part being
// moved, an object being dragged) is not rebuilt for each frame; its pieces
// are drawn one by one until it stands still for a frame.
class BatchCache {
public:
    // How the members look, as plain words (program, colours, texture, culling).
    using LookKey = std::array<uint32_t, 40>;
    // The parent node the members hang from, and their look.
    using Key = std::pair<const void*, LookKey>;

    BatchCache() = default;
    BatchCache(const BatchCache&) = delete;
    BatchCache& operator=(const BatchCache&) = delete;

    // The batch for `key` holding exactly `members` (in this order), built or
    // rebuilt as needed, or nullptr when the group is still changing and its
    // pieces should be drawn one by one. A new batch draws its members
    // nearest to `eye` first. Needs a current context of the share group;
    // `frame` counts the frames drawn.
    const Batch* Get(QOpenGLFunctions* gl, const Key& key, const std::vector<BatchMember>& members,
                     const QVector3D& eye, uint64_t frame);

    // Releases batches not asked for during the last `unusedFrames` frames.
    void ReleaseUnused(QOpenGLFunctions* gl, uint64_t frame, uint64_t unusedFrames);

    size_t Size() const { return entries_.size(); }

private:
    // What a batch was made of: enough to tell when any member moved or changed.
    struct Signature {
        uint64_t meshSerial;
        size_t partIndex;
        float world[16];
        friend bool operator==(const Signature&, const Signature&) = default;
    };
    struct Entry {
        Batch batch;
        std::vector<Signature> built;  // the members the buffers hold
        std::vector<Signature> seen;   // changed members asked for last time; empty when none
        uint64_t lastFrame = 0;
    };
    static void Sign(const std::vector<BatchMember>& members, std::vector<Signature>& out);
    static void Build(QOpenGLFunctions* gl, const std::vector<BatchMember>& members,
                      const QVector3D& eye, Batch& batch);

    std::map<Key, Entry> entries_;
    std::vector<Signature> scratch_;
};

}  // namespace tesmo::scene3d
