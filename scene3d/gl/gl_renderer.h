#pragma once

#include <QOpenGLFunctions>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

#include "scene3d/camera.h"
#include "scene3d/draw_list.h"
#include "scene3d/gl/gl_resources.h"
#include "scene3d/gl/view_settings.h"
#include "scene3d/node.h"

namespace tesmo::scene3d {

// Draws a scene tree with OpenGL 2.1 / GLSL 1.20 into the framebuffer that is
// bound in the current context: per-pixel lighting with the materials' front
// and back colours, textures, blending and fog. Geometry and textures go to
// the GPU once per change and are shared by all contexts of a share group.
// Opaque sibling parts that look alike are drawn as one batch (batch_cache.h)
// and round bodies seen small with fewer segments (detail.h): a software
// rasteriser pays for every draw call and every tiny triangle.
// Every call needs the context it was initialised in to be current.
class GlRenderer : protected QOpenGLFunctions {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Prepares the shaders of the current context's share group; false (with
    // Error()) when they cannot be built.
    bool Initialize();
    const QString& Error() const { return error_; }

    // Clears to the background and draws the tree below `root` as `camera`
    // sees it in a viewport of `pixelSize`.
    void Render(const Node& root, const Camera& camera, QSize pixelSize,
                const ViewSettings& settings);

    // Only clears the viewport to the background (no scene).
    void Clear(QSize pixelSize, const ViewSettings& settings);

    // Whether opaque sibling parts that look alike are merged into one draw
    // call (on by default). Off draws every part on its own, as a reference.
    void SetMerging(bool on) { merging_ = on; }

    // What the last Render sent to GL.
    struct FrameStats {
        int drawCalls = 0;
        int64_t triangles = 0;
    };
    const FrameStats& LastFrameStats() const { return stats_; }

private:
    // The most lights the shaders take.
    static constexpr int kMaxLights = 8;
    struct SurfaceState;
    struct Look;
    struct Unit;
    // What every piece of one frame shares.
    struct Frame {
        QMatrix4x4 view;
        QMatrix4x4 projection;
        const ViewSettings* settings = nullptr;
        QVector4D ambient;   // the scene's and every light's ambient colour together
        int lightCount = 0;  // at most kMaxLights
        QVector3D lightPositions[kMaxLights];  // in eye space
        QVector4D lightDiffuse[kMaxLights];
        QVector4D lightSpecular[kMaxLights];
    };
    // Binds `shader` and sends it what all pieces of the frame share.
    void UseProgram(const GlResources::Shader& shader, const Frame& frame);
    // How a part of a drawn node is drawn apart from its geometry and place.
    Look LookOf(const DrawItem& item, const MeshPart& part, bool blended, const Frame& frame);
    void DrawUnits(const std::vector<Unit>& units, const Frame& frame);
    void Apply(QOpenGLShaderProgram* program, const GlResources::Uniforms& u,
               const GlResources::Variant& variant, const SurfaceState& wanted,
               SurfaceState& current, const Frame& frame);
    void SetSides(QOpenGLShaderProgram* program, const GlResources::Uniforms& u,
                  const GlResources::Variant& variant, const SurfaceState& wanted,
                  const Frame& frame);

    GlResources* resources_ = nullptr;
    QString error_;
    bool merging_ = true;
    FrameStats stats_;
};

}  // namespace tesmo::scene3d
