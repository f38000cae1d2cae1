#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "scene3d/camera.h"
#include "scene3d/frame_change_tracker.h"
#include "scene3d/gl/view_settings.h"
#include "scene3d/picking.h"
#include "scene3d/scene.h"

class QOpenGLFramebufferObject;

namespace tesmo::scene3d {

class OffscreenContext;

// A widget that shows a scene through one camera. It paints only when
// something changed: any change in its scene, its camera or its settings
// calls update(); nothing else schedules frames. When only single nodes
// changed, only the pixels they covered and cover now are drawn again and
// handed to the window (see FrameChangeTracker).
//
// The scene is drawn with OpenGL into a framebuffer of the view's own context
// and the picture is painted like any other widget content, so the window
// stays an ordinary one: repainting a small rectangle costs that rectangle,
// not a pass over the whole window. With Qt::AA_ShareOpenGLContexts set
// before the application is made, all views share their GPU copies. The
// scene and the camera are not owned and must outlive the view (or be
// replaced first).
class SceneView : public QWidget {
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

    // The picture the view shows, drawn now when something changed since.
    QImage GrabFrame();

    // How many frames the view has drawn (whole or in part).
    uint64_t FrameCount() const { return frames_; }
    // Pixels of the last frame drawn, for measurements.
    int64_t LastFramePixels() const { return lastFramePixels_; }
    // The OpenGL problem met when the view was set up, empty when none.
    const QString& GlError() const { return glError_; }

signals:
    // A newly drawn frame has been painted into the window; the window
    // system gets it as soon as this paint pass ends (slots must be quick).
    void FramePainted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool PrepareGl();
    QSize PixelSize() const;
    // Draws what changed into the framebuffer and copies it into the picture;
    // returns the view's rectangle to paint again (empty when nothing changed).
    QRect DrawChanges();
    void ReadBack(const QRect& area);
    // Something in the scene changed; drawn once the event loop is free.
    void Changed();
    void ChangedWhole();
    void DrawQueuedChanges();
    // Draws what changed since the picture was drawn, if anything did, and has
    // the window repaint it, apart from what `painting` (a paint under way) covers.
    void DrawPending(const QRegion& painting);

    Scene* scene_ = nullptr;
    Camera* camera_ = nullptr;
    int listenerId_ = 0;
    ViewSettings settings_;
    std::unique_ptr<OffscreenContext> gl_;  // made on the first frame
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
    QString glError_;
    QImage picture_;
    FrameChangeTracker tracker_;
    bool wholeChanged_ = true;
    uint64_t drawnRevision_ = 0;  // the scene revision the picture shows
    bool pending_ = true;         // something changed since the picture was drawn
    bool drawQueued_ = false;
    bool frameToAnnounce_ = false;
    uint64_t frames_ = 0;
    int64_t lastFramePixels_ = 0;
    std::vector<uint32_t> rows_;  // read-back scratch
};

}  // namespace tesmo::scene3d
