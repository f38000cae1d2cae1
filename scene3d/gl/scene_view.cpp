#include "scene3d/gl/scene_view.h"

#include "scene3d/gl/gl_renderer.h"

namespace tesmo::scene3d {

SceneView::SceneView(QWidget* parent) : QOpenGLWidget(parent) {}

SceneView::~SceneView() {
    SetScene(nullptr);
    if (isValid()) {
        makeCurrent();
        renderer_.reset();
        doneCurrent();
    }
}

void SceneView::SetScene(Scene* scene) {
    if (scene == scene_) {
        return;
    }
    if (scene_) {
        scene_->RemoveChangeListener(listenerId_);
    }
    scene_ = scene;
    if (scene_) {
        listenerId_ = scene_->AddChangeListener([this] { update(); });
    }
    update();
}

void SceneView::SetCamera(Camera* camera) {
    camera_ = camera;
    update();
}

void SceneView::SetSettings(const ViewSettings& settings) {
    settings_ = settings;
    update();
}

void SceneView::SetBackgroundColour(const Colour& colour) {
    settings_.background = colour;
    update();
}

PickHit SceneView::PickAt(QPoint point, const PickOptions& options) const {
    if (!scene_ || !camera_) {
        return {};
    }
    return Pick(scene_->Root(), *camera_, size(), point, options);
}

void SceneView::initializeGL() {
    auto renderer = std::make_unique<GlRenderer>();
    if (renderer->Initialize()) {
        renderer_ = std::move(renderer);
        glError_.clear();
    } else {
        glError_ = renderer->Error();
    }
}

void SceneView::paintGL() {
    ++frames_;
    const QSize pixels = size() * devicePixelRatio();
    if (!renderer_) {
        return;
    }
    if (scene_ && camera_) {
        renderer_->Render(scene_->Root(), *camera_, pixels, settings_);
    } else {
        renderer_->Clear(pixels, settings_);
    }
}

}  // namespace tesmo::scene3d
