#pragma once

#include <QOpenGLFunctions>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <map>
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
    // Draws `list` (collected for `camera`) like Render, but touches only the
    // pixels of `area` (top-left origin) when it is not empty; the rest of the
    // framebuffer keeps what it held. `viewSize` is the size the camera's field
    // of view is measured in, when it is not the pixel size: a view on a
    // high-density screen has more pixels than its size, and must show as much
    // of the scene as it would with one pixel per unit.
    void RenderArea(const DrawList& list, const Camera& camera, QSize pixelSize,
                    const ViewSettings& settings, const QRect& area, QSize viewSize = {});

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
    struct FrameUnits;
    struct MergeGroup;
    // Groups of pieces that may be merged, by their parent and look.
    using MergeGroups = std::map<BatchCache::Key, MergeGroup>;
    // What every piece of one frame shares.
    struct Frame {
        QMatrix4x4 view;
        QMatrix4x4 projection;
        QMatrix4x4 viewProjection;
        const ViewSettings* settings = nullptr;
        QVector4D ambient;   // the scene's and every light's ambient colour together
        int lightCount = 0;  // at most kMaxLights
        QVector3D lightPositions[kMaxLights];  // in eye space
        QVector4D lightDiffuse[kMaxLights];
        QVector4D lightSpecular[kMaxLights];
        bool perspective = false;
        // Pixels a unit spans one unit in front of the camera (or anywhere, without perspective).
        float focalPixels = 0;

        // How far in front of the camera a point in world space is.
        float DepthOf(const QVector3D& world) const { return -view.map(world).z(); }
        // The most pixels a unit of a node's own space spans anywhere on its bounds.
        float PixelsPerUnit(const QMatrix4x4& world, const Box& bounds) const;
    };

    // Draws the list's nodes over what the framebuffer holds.
    void DrawScene(const DrawList& list, const Camera& camera, QSize pixelSize, QSize viewSize,
                   const ViewSettings& settings);
    // The matrices and lights of a frame.
    static Frame MakeFrame(const DrawList& list, const Camera& camera, QSize pixelSize,
                           QSize viewSize, const ViewSettings& settings);
    // Sorts the parts of one drawn node into the frame's draw calls or, for opaque
    // triangles that may merge with their siblings', into their group: meshes wholly
    // off the screen are left out, round bodies seen small get fewer segments.
    void AddItemParts(const DrawItem& item, const Frame& frame, FrameUnits& units,
                      MergeGroups& groups);
    // A group of two or more pieces becomes one draw call once its batch is ready;
    // until then, and for a lone piece, every piece is drawn by itself.
    void AddMergeGroups(MergeGroups& groups, const Frame& frame, const QVector3D& eye,
                        FrameUnits& units);
    // Draws the opaque units nearest first, then the blended ones.
    void DrawFrameUnits(FrameUnits& units, const Frame& frame);
    static Unit PartUnit(const DrawItem& item, const MeshData& mesh, size_t partIndex, Look look,
                         float depth);
    // Binds `shader` and sends it what all pieces of the frame share.
    void UseProgram(const GlResources::Shader& shader, const Frame& frame);
    // How a part of a drawn node is drawn apart from its geometry and place.
    Look LookOf(const DrawItem& item, const MeshPart& part, bool blended, const Frame& frame);
    void DrawUnits(const std::vector<Unit>& units, const Frame& frame);
    // Sends what of `wanted` differs from `current`, then makes it current.
    void ApplySurface(QOpenGLShaderProgram* program, const GlResources::Uniforms& uniforms,
                      const GlResources::Variant& variant, const SurfaceState& wanted,
                      SurfaceState& current, const Frame& frame);
    void SendSideColours(QOpenGLShaderProgram* program, const GlResources::Uniforms& uniforms,
                         const GlResources::Variant& variant, const SurfaceState& wanted,
                         const Frame& frame);

    GlResources* resources_ = nullptr;
    QString error_;
    bool merging_ = true;
    FrameStats stats_;
};

}  // namespace tesmo::scene3d
