#pragma once

#include <QString>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

namespace tesmo::scene3d {

class GlRenderer;

// Starts making the root context on a worker thread. Loading an OpenGL driver
// takes a good part of a program's start; done this way it overlaps with
// building the windows instead of coming before or after it. Call it once,
// right after the application is made; without it the first context made
// also makes the root, on the GUI thread.
void StartSharedGlEarly();

// An OpenGL context on a surface that is no window, with a renderer prepared
// in it. All of them share one root context (Qt's global share context when
// the application has one), so each reuses the GPU copies of every other
// view. Needs a QGuiApplication; use it on the GUI thread.
class OffscreenContext {
public:
    // `owner` names the user in error texts.
    explicit OffscreenContext(const char* owner);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // False (with Error()) when no context or renderer could be made.
    bool IsValid() const { return renderer_ != nullptr; }
    const QString& Error() const { return error_; }

    // Makes the context current; false when it is not valid or cannot be.
    bool MakeCurrent();
    void DoneCurrent();
    QOpenGLContext& Context() { return *context_; }
    GlRenderer& Renderer() { return *renderer_; }

private:
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<GlRenderer> renderer_;
    QString error_;
};

}  // namespace tesmo::scene3d
