#include "scene3d/gl/offscreen_context.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QThread>

#include <future>

#include "scene3d/gl/gl_renderer.h"
#include "scene3d/gl/gl_resources.h"

namespace tesmo::scene3d {

namespace {

// The root context, never made current; it lives as long as the application.
struct SharedRoot {
    std::future<QOpenGLContext*> early;
    QOffscreenSurface* earlySurface = nullptr;  // where the worker builds the shaders
    QOpenGLContext* context = nullptr;
    bool made = false;
};

SharedRoot& Root() {
    static SharedRoot root;
    return root;
}

QOpenGLContext* MakeRootContext() {
    auto* context = new QOpenGLContext();
    if (!context->create()) {
        delete context;
        return nullptr;
    }
    return context;
}

// Runs while the application is being destroyed, before its platform goes
// (a worker still making the root finishes first); a later application
// makes a new root.
void ReleaseRoot() {
    SharedRoot& root = Root();
    if (root.early.valid()) {
        root.context = root.early.get();
    }
    delete root.context;
    delete root.earlySurface;
    root = SharedRoot();
}

QOpenGLContext* RootContext() {
    if (QOpenGLContext* global = QOpenGLContext::globalShareContext()) {
        return global;
    }
    SharedRoot& root = Root();
    if (!root.made) {
        if (!root.early.valid()) {
            qAddPostRoutine(ReleaseRoot);
        }
        root.made = true;
        root.context = root.early.valid() ? root.early.get() : MakeRootContext();
    }
    return root.context;
}

}  // namespace

void StartSharedGlEarly() {
    SharedRoot& root = Root();
    if (root.made || root.early.valid() || QOpenGLContext::globalShareContext()) {
        return;
    }
    QThread* gui = QCoreApplication::instance()->thread();
    root.earlySurface = new QOffscreenSurface();
    root.early = std::async(std::launch::async, [gui, surface = root.earlySurface] {
        QOpenGLContext* context = MakeRootContext();
        if (!context) {
            return context;
        }
        // The shader programs belong to the whole share group; building them
        // here spares the first view that work. Where an offscreen surface
        // needs a window (no pbuffers), it cannot be made here and the first
        // view builds them.
        surface->setFormat(context->format());
        surface->create();
        if (surface->isValid() && context->makeCurrent(surface)) {
            if (GlResources* resources = GlResources::ForCurrentContext()) {
                resources->BuildPrograms(nullptr);
            }
            context->doneCurrent();
        }
        // Handed to the GUI thread, which shares it with every view's context.
        context->moveToThread(gui);
        surface->moveToThread(gui);
        return context;
    });
    qAddPostRoutine(ReleaseRoot);
}

OffscreenContext::OffscreenContext(const char* owner) {
    context_ = std::make_unique<QOpenGLContext>();
    if (QOpenGLContext* shared = RootContext()) {
        context_->setShareContext(shared);
        context_->setFormat(shared->format());
    }
    if (!context_->create()) {
        error_ = QString("%1: cannot create an OpenGL context").arg(owner);
        return;
    }
    surface_ = std::make_unique<QOffscreenSurface>();
    surface_->setFormat(context_->format());
    surface_->create();
    if (!context_->makeCurrent(surface_.get())) {
        error_ = QString("%1: cannot make the OpenGL context current").arg(owner);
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

OffscreenContext::~OffscreenContext() {
    // The renderer lets go of its GL objects in its own context.
    if (renderer_ && context_->makeCurrent(surface_.get())) {
        renderer_.reset();
        context_->doneCurrent();
    }
}

bool OffscreenContext::MakeCurrent() {
    return renderer_ && context_->makeCurrent(surface_.get());
}

void OffscreenContext::DoneCurrent() {
    context_->doneCurrent();
}

}  // namespace tesmo::scene3d
