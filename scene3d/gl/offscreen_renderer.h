#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

#include "scene3d/camera.h"
#include "scene3d/gl/view_settings.h"
#include "scene3d/node.h"

class QOpenGLFramebufferObject;

namespace tesmo::scene3d {

class OffscreenContext;

// Renders a scene into a picture without a window (snapshots, loading
// screens, tests). It makes its own context, shared with the application's
// global share context when there is one, so it reuses the views' GPU copies.
// Needs a QGuiApplication; use it on the GUI thread.
class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False (with Error()) when no OpenGL context could be made.
    bool IsValid() const;
    const QString& Error() const;

    // Draws the tree below `root` as `camera` sees it at `size` and returns the
    // picture (a null image when the renderer is not valid).
    QImage Render(const Node& root, const Camera& camera, QSize size, const ViewSettings& settings);

    // Draws a frame and waits for the GPU, without reading it back.
    void RenderFrame(const Node& root, const Camera& camera, QSize size,
                     const ViewSettings& settings);
    // Clears a frame and waits for the GPU (the cost of a frame with nothing in it).
    void ClearFrame(QSize size, const ViewSettings& settings);

    // Draw calls and triangles of the last frame.
    int LastDrawCalls() const;
    int64_t LastTriangles() const;
    // Whether alike sibling parts are merged into one draw call (on by default).
    void SetMerging(bool on);

private:
    bool Begin(QSize size);
    void End();

    std::unique_ptr<OffscreenContext> gl_;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
};

}  // namespace tesmo::scene3d
