#pragma once

#include <QOpenGLWidget>

#include <cstdint>
#include <memory>

#include "scene3d/camera.h"
#include "scene3d/gl/view_settings.h"
#include "scene3d/picking.h"
#include "scene3d/scene.h"

namespace tesmo::scene3d {

class GlRenderer;

// A widget that shows a scene through one camera. It paints only when
// something changed: any change in its scene, its camera or its settings
// calls update(); nothing else schedules frames. With
// Qt::AA_ShareOpenGLContexts set before the application is made, all views
// share their GPU copies. The scene and the camera are not owned and must
// outlive the view (or be replaced first).
class SceneView : public QOpenGLWidget {
    Q_OBJECT

public:
    explicit SceneView(QWidget* parent = nullptr);
    ~SceneView() override;

    void SetScene(Scene* scene);
    Scene* GetScene() const { return scene_; }
    void SetCamera(Camera* camera);
    Camera* GetCamera() const { return camera_; }
    const ViewSettings& Settings() const { return settings_; }
    void SetSettings(const ViewSettings& settings);
    void SetBackgroundColour(const Colour& colour);

    // The nearest node under a point of the view (see Pick in picking.h).
    PickHit PickAt(QPoint point, const PickOptions& options = {}) const;

    // How many frames the view has painted.
    uint64_t FrameCount() const { return frames_; }
    // The OpenGL problem met when the view was set up, empty when none.
    const QString& GlError() const { return glError_; }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    Scene* scene_ = nullptr;
    Camera* camera_ = nullptr;
    int listenerId_ = 0;
    ViewSettings settings_;
    std::unique_ptr<GlRenderer> renderer_;
    uint64_t frames_ = 0;
    QString glError_;
};

}  // namespace tesmo::scene3d
