#pragma once

#include <QOpenGLContextGroup>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "scene3d/gl/batch_cache.h"
#include "scene3d/material.h"
#include "scene3d/mesh_data.h"

namespace tesmo::scene3d {

// GPU copies of meshes and textures and the shader program, one set per
// share group, so every view of every scene reuses them. Copies are keyed by
// the serials the CPU side draws anew on each change; copies nobody drew for
// a while are released.
class GlResources {
public:
    // One buffer pair per mesh piece.
    struct MeshBuffers {
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };

    // The set of the current context's share group (created on first use).
    static GlResources* ForCurrentContext();

    // Where a program's uniforms are, looked up once after linking.
    struct Uniforms {
        GLint modelView, projection, normalMatrix;
        GLint frontBase, backBase, frontLit, backLit, frontSpecular, backSpecular, shininess;
        GLint lightPosition;
        GLint unlitColour, texture;
        GLint fogColour, fogRange;
    };

    // What one compiled program is made for. Opaque surfaces never discard
    // fragments, so the depth test can run before their shading; blended ones
    // drop fully clear fragments.
    enum class ShaderKind { Opaque = 0, Blended = 1 };
    struct Variant {
        bool blended = false;
        bool unlit = false;     // lines: one flat colour
        bool specular = false;  // some side has a specular colour
        bool fog = false;
        int textureMode = 0;     // 0 none, 1 modulate, 2 decal, 3 replace
        int lights = 0;          // 0 to 8
        bool frontOnly = false;  // backs are culled, so every fragment is a front one
        unsigned Key() const;
        bool operator==(const Variant&) const = default;
    };
    struct Shader {
        std::unique_ptr<QOpenGLShaderProgram> program;
        Uniforms uniforms{};
        bool failed = false;  // the driver refused it once; not tried again
    };

    // The program for `variant`, compiled on first use; null (with a message in
    // `error` when given) when the driver refuses it.
    const Shader* ShaderFor(const Variant& variant, QString* error = nullptr);
    bool Ready() const { return ready_; }
    // Builds the plain programs once per share group; false with a message when they fail.
    bool BuildPrograms(QString* error);
    const MeshBuffers& Buffers(const MeshData& mesh, size_t partIndex);
    GLuint Texture(const Material& material);
    // Merged pieces; the frame number counts the frames ended so far.
    const Batch* BatchFor(const BatchCache::Key& key, const std::vector<BatchMember>& members,
                          const QVector3D& eye) {
        return batches_.Get(Gl(), key, members, eye, frame_);
    }
    size_t BatchCount() const { return batches_.Size(); }
    // Ends a frame: copies unused for many frames are released.
    void EndFrame();

private:
    GlResources() = default;
    // The functions of the context that is current now (any context of the group will do).
    static QOpenGLFunctions* Gl();
    struct Entry {
        MeshBuffers buffers;
        uint64_t lastFrame = 0;
    };
    struct TextureEntry {
        GLuint id = 0;
        uint64_t lastFrame = 0;
    };

    std::unordered_map<unsigned, Shader> shaders_;  // by Variant::Key()
    bool ready_ = false;
    std::map<std::pair<uint64_t, size_t>, Entry> meshes_;  // key: mesh serial and piece
    std::unordered_map<uint64_t, TextureEntry> textures_;
    BatchCache batches_;
    uint64_t frame_ = 0;
};

}  // namespace tesmo::scene3d
