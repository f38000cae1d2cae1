/*
 * Draws scenes into a framebuffer object in a context that needs no window, either to return a
 * QImage or just to have the GPU do the work. Each drawing method runs Begin, one renderer call
 * and End in that order, and draws nothing when Begin refuses. The framebuffer is kept between
 * frames, so frames of one size share it.
 */
#include "scene3d/gl/offscreen_renderer.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include "scene3d/gl/gl_renderer.h"
#include "scene3d/gl/offscreen_context.h"

namespace tesmo::scene3d {

OffscreenRenderer::OffscreenRenderer()
    : gl_(std::make_unique<OffscreenContext>("OffscreenRenderer")) {}

// The framebuffer is a GL object, so it is deleted while its own context is current.
OffscreenRenderer::~OffscreenRenderer() {
    if (framebuffer_ && gl_->MakeCurrent()) {
        framebuffer_.reset();
        gl_->DoneCurrent();
    }
}

bool OffscreenRenderer::IsValid() const {
    return gl_->IsValid();
}

const QString& OffscreenRenderer::Error() const {
    return gl_->Error();
}

// True means the context is current and the framebuffer bound, and End must follow. An empty size
// or an invalid context gives false.
bool OffscreenRenderer::Begin(QSize size) {
    if (size.isEmpty() || !gl_->MakeCurrent()) {
        return false;
    }
    if (!framebuffer_ || framebuffer_->size() != size) {
        framebuffer_.reset();
        framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(
            size, QOpenGLFramebufferObject::CombinedDepthStencil);
    }
    return framebuffer_->bind();
}

void OffscreenRenderer::End() {
    gl_->Context().functions()->glFinish();
    framebuffer_->release();
}

void OffscreenRenderer::RenderFrame(const Node& root, const Camera& camera, QSize size,
                                    const ViewSettings& settings) {
    if (Begin(size)) {
        gl_->Renderer().Render(root, camera, size, settings);
        End();
    }
}

void OffscreenRenderer::ClearFrame(QSize size, const ViewSettings& settings) {
    if (Begin(size)) {
        gl_->Renderer().Clear(size, settings);
        End();
    }
}

int OffscreenRenderer::LastDrawCalls() const {
    // An invalid context has no renderer to ask.
    return gl_->IsValid() ? gl_->Renderer().LastFrameStats().drawCalls : 0;
}

int64_t OffscreenRenderer::LastTriangles() const {
    return gl_->IsValid() ? gl_->Renderer().LastFrameStats().triangles : 0;
}

void OffscreenRenderer::SetMerging(bool on) {
    if (gl_->IsValid()) {
        gl_->Renderer().SetMerging(on);
    }
}

QImage OffscreenRenderer::Render(const Node& root, const Camera& camera, QSize size,
                                 const ViewSettings& settings) {
    if (!Begin(size)) {
        return {};
    }
    gl_->Renderer().Render(root, camera, size, settings);
    End();
    // End leaves the context current because this read-back still needs it.
    QImage image = framebuffer_->toImage();
    gl_->DoneCurrent();
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace tesmo::scene3d
