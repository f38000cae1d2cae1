#pragma once

#include <QOpenGLContextGroup>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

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
        GLint front, back, shininess;
        GLint lightCount, lightPosition, lightAmbient, lightDiffuse, lightSpecular, sceneAmbient;
        GLint unlit, unlitColor, textureMode, texture;
        GLint fog, fogColor, fogRange;
        GLint specular;
    };

    // Opaque surfaces never discard fragments, so the depth test can run
    // before their shading; blended ones drop fully clear fragments.
    enum class ShaderKind { Opaque = 0, Blended = 1 };
    struct Shader {
        std::unique_ptr<QOpenGLShaderProgram> program;
        Uniforms uniforms{};
    };

    const Shader& ShaderFor(ShaderKind kind) const { return shaders_[static_cast<int>(kind)]; }
    bool Ready() const { return shaders_[0].program && shaders_[1].program; }
    // Builds both programs once per share group; false with a message when they fail.
    bool BuildPrograms(QString* error);
    const MeshBuffers& Buffers(const MeshData& mesh, size_t partIndex);
    GLuint Texture(const Material& material);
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

    Shader shaders_[2];
    std::map<std::pair<uint64_t, size_t>, Entry> meshes_;  // key: mesh serial and piece
    std::unordered_map<uint64_t, TextureEntry> textures_;
    uint64_t frame_ = 0;
};

}  // namespace tesmo::scene3d
