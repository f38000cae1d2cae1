#include "scene3d/gl/offscreen_renderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include "scene3d/gl/gl_renderer.h"

namespace tesmo::scene3d {

OffscreenRenderer::OffscreenRenderer() {
    context_ = std::make_unique<QOpenGLContext>();
    if (QOpenGLContext* shared = QOpenGLContext::globalShareContext()) {
        context_->setShareContext(shared);
        context_->setFormat(shared->format());
    }
    if (!context_->create()) {
        error_ = "OffscreenRenderer: cannot create an OpenGL context";
        return;
    }
    surface_ = std::make_unique<QOffscreenSurface>();
    surface_->setFormat(context_->format());
    surface_->create();
    if (!context_->makeCurrent(surface_.get())) {
        error_ = "OffscreenRenderer: cannot make the OpenGL context current";
        return;
    }
    auto renderer = std::make_unique<GlRenderer>();
    if (renderer->Initialize()) {
        renderer_ = std::move(renderer);
    } else {
        error_ = renderer->Error();
    }
    context_->doneCurrent();
}

OffscreenRenderer::~OffscreenRenderer() {
    if (context_ && surface_ && context_->makeCurrent(surface_.get())) {
        framebuffer_.reset();
        renderer_.reset();
        context_->doneCurrent();
    }
}

bool OffscreenRenderer::Begin(QSize size) {
    if (!renderer_ || size.isEmpty() || !context_->makeCurrent(surface_.get())) {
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
    context_->functions()->glFinish();
    framebuffer_->release();
}

void OffscreenRenderer::RenderFrame(const Node& root, const Camera& camera, QSize size,
                                    const ViewSettings& settings) {
    if (Begin(size)) {
        renderer_->Render(root, camera, size, settings);
        End();
    }
}

void OffscreenRenderer::ClearFrame(QSize size, const ViewSettings& settings) {
    if (Begin(size)) {
        renderer_->Clear(size, settings);
        End();
    }
}

int OffscreenRenderer::LastDrawCalls() const {
    return renderer_ ? renderer_->LastFrameStats().drawCalls : 0;
}

int64_t OffscreenRenderer::LastTriangles() const {
    return renderer_ ? renderer_->LastFrameStats().triangles : 0;
}

void OffscreenRenderer::SetMerging(bool on) {
    if (renderer_) {
        renderer_->SetMerging(on);
    }
}

QImage OffscreenRenderer::Render(const Node& root, const Camera& camera, QSize size,
                                 const ViewSettings& settings) {
    if (!Begin(size)) {
        return {};
    }
    renderer_->Render(root, camera, size, settings);
    End();
    QImage image = framebuffer_->toImage();
    context_->doneCurrent();
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace tesmo::scene3d
