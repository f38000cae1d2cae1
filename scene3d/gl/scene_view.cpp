/*
 * Keeps a QImage of the scene up to date and paints the widget from it. A change sets pending_ and
 * queues one drawing pass; that pass, a paint or GrabFrame then reaches DrawChanges through
 * DrawPending. DrawChanges renders the changed area into the framebuffer, ReadBack copies it into
 * the picture, and the matching widget rectangle is scheduled for painting. Framebuffer and
 * picture both keep their old pixels between frames, which is what makes partial drawing possible.
 */
#include "scene3d/gl/scene_view.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include "scene3d/draw_list.h"
#include "scene3d/gl/gl_renderer.h"
#include "scene3d/gl/offscreen_context.h"

namespace tesmo::scene3d {

SceneView::SceneView(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted from the picture; nothing below needs erasing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

// The listener captures this, so it has to be gone before the view is. The framebuffer is deleted
// with its own context current.
SceneView::~SceneView() {
    if (scene_) {
        scene_->RemoveChangeListener(listenerId_);
    }
    if (framebuffer_ && gl_->MakeCurrent()) {
        framebuffer_.reset();
        gl_->DoneCurrent();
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
        listenerId_ = scene_->AddChangeListener([this] { Changed(); });
    }
    ChangedWhole();
}

// Unlike in SetScene, the same pointer is not skipped, so passing a camera again after moving it
// queues a whole redraw.
void SceneView::SetCamera(Camera* camera) {
    camera_ = camera;
    ChangedWhole();
}

void SceneView::SetSettings(const ViewSettings& settings) {
    settings_ = settings;
    ChangedWhole();
}

void SceneView::SetBackgroundColour(const Colour& colour) {
    settings_.background = colour;
    ChangedWhole();
}

PickHit SceneView::PickAt(QPoint point, const PickOptions& options) const {
    if (!scene_ || !camera_) {
        return {};
    }
    return Pick(scene_->Root(), *camera_, size(), point, options);
}

void SceneView::ChangedWhole() {
    wholeChanged_ = true;
    Changed();
}

void SceneView::Changed() {
    pending_ = true;
    // Changes made in one pass of the event loop are drawn together.
    if (!drawQueued_) {
        drawQueued_ = true;
        QMetaObject::invokeMethod(this, &SceneView::DrawQueuedChanges, Qt::QueuedConnection);
    }
}

void SceneView::DrawQueuedChanges() {
    // Cleared before drawing, so a change arriving during the drawing queues another pass.
    drawQueued_ = false;
    // A hidden view draws when it is shown (its first paint).
    if (isVisible()) {
        DrawPending({});
    }
}

void SceneView::DrawPending(const QRegion& painting) {
    // A resize or a new pixel ratio sets no flag; it shows up here as a picture of the wrong size.
    if (!pending_ && picture_.size() == PixelSize()) {
        return;
    }
    // The changes may reach past what a paint under way covers.
    const QRegion rest = QRegion(DrawChanges()).subtracted(painting);
    if (!rest.isEmpty() && isVisible()) {
        update(rest);
    }
}

QImage SceneView::GrabFrame() {
    DrawPending({});
    return picture_;
}

QSize SceneView::PixelSize() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(static_cast<int>(std::lround(width() * ratio)),
                 static_cast<int>(std::lround(height() * ratio)));
}

bool SceneView::PrepareGl() {
    // Tried once only: after a failure gl_ stays set but invalid, and the view keeps to its plain
    // background.
    if (!gl_) {
        gl_ = std::make_unique<OffscreenContext>("SceneView");
        glError_ = gl_->Error();
    }
    return gl_->IsValid();
}

QRect SceneView::DrawChanges() {
    pending_ = false;
    const QSize pixels = PixelSize();
    const QRect whole(QPoint(0, 0), pixels);
    if (pixels.isEmpty()) {
        return {};
    }
    if (picture_.size() != pixels) {
        // A new image has undefined contents, so a partial redraw would leave garbage around the
        // changed area.
        picture_ = QImage(pixels, QImage::Format_RGB32);
        picture_.setDevicePixelRatio(devicePixelRatioF());
        wholeChanged_ = true;
    }
    if (!PrepareGl() || !gl_->MakeCurrent()) {
        const Colour& c = settings_.background;
        picture_.fill(QColor::fromRgbF(c.r, c.g, c.b));
        // Already in widget units, unlike the pixel areas below.
        return rect();
    }
    if (!framebuffer_ || framebuffer_->size() != pixels) {
        framebuffer_.reset();
        framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(
            pixels, QOpenGLFramebufferObject::CombinedDepthStencil);
        wholeChanged_ = true;
    }
    framebuffer_->bind();
    QRect area = whole;
    if (scene_ && camera_) {
        const DrawList list = CollectDrawList(scene_->Root(), *camera_);
        // drawnRevision_ may come from an earlier scene, but SetScene sets wholeChanged_, so the
        // comparison does not matter then.
        const bool forceWhole = wholeChanged_ || scene_->WholeChangeRevision() > drawnRevision_;
        // The camera sees as much at any pixel density as picking and the
        // focal length assume: its field of view is measured in the widget's
        // own units, not in pixels.
        const FrameChangeTracker::Redraw redraw = tracker_.Next(
            list, camera_->ProjectionMatrix(size()) * camera_->ViewMatrix(), pixels, forceWhole);
        area = redraw.whole ? whole : redraw.area;
        if (!area.isEmpty()) {
            // An empty rectangle stands for the whole frame here; an area with nothing to draw
            // never gets this far.
            gl_->Renderer().RenderArea(list, *camera_, pixels, settings_,
                                       redraw.whole ? QRect() : area, size());
        }
        drawnRevision_ = scene_->Revision();
    } else {
        gl_->Renderer().Clear(pixels, settings_);
        // The next scene must not be compared with what was drawn before the clear.
        tracker_.Forget();
    }
    wholeChanged_ = false;
    if (!area.isEmpty()) {
        // Reads from the bound framebuffer, so it comes before release and doneCurrent.
        ReadBack(area);
        ++frames_;
        lastFramePixels_ = static_cast<int64_t>(area.width()) * area.height();
        frameToAnnounce_ = true;
    }
    framebuffer_->release();
    gl_->DoneCurrent();
    if (area.isEmpty()) {
        return {};
    }
    // Back to the widget's own units, rounded outwards.
    const qreal ratio = devicePixelRatioF();
    // At ratio 1.5, pixels 4 to 6 (x 4, width 3) span 2.67 to 4.67 in widget units and become x 2,
    // width 3, so partly covered units are repainted too.
    const QRectF logical(area.x() / ratio, area.y() / ratio, area.width() / ratio,
                         area.height() / ratio);
    return logical.toAlignedRect();
}

void SceneView::ReadBack(const QRect& area) {
    QOpenGLFunctions* gl = gl_->Context().functions();
    const int width = area.width();
    const int height = area.height();
    rows_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // OpenGL counts rows from the bottom.
    const int glY = picture_.height() - 1 - area.bottom();
    const bool es = gl_->Context().isOpenGLES();
    gl->glReadPixels(area.x(), glY, width, height, es ? GL_RGBA : GL_BGRA, GL_UNSIGNED_BYTE,
                     rows_.data());
    for (int row = 0; row < height; ++row) {
        const uint32_t* from = rows_.data() + static_cast<size_t>(row) * width;
        auto* to = reinterpret_cast<uint32_t*>(picture_.scanLine(area.bottom() - row)) + area.x();
        for (int x = 0; x < width; ++x) {
            uint32_t p = from[x];
            if (es) {  // bytes R, G, B, A: swap red and blue
                // On a little-endian machine pure red arrives as 0xff0000ff and leaves as
                // 0xffff0000, the layout of Format_RGB32.
                p = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
            }
            // Blended parts leave alpha below one in the framebuffer; the view is opaque.
            to[x] = p | 0xff000000u;
        }
    }
}

void SceneView::paintEvent(QPaintEvent* event) {
    // Brings the picture up to date first; changed parts outside this event's region get a paint
    // of their own.
    DrawPending(event->region());
    QPainter painter(this);
    const qreal ratio = picture_.devicePixelRatio();
    for (const QRect& r : event->region()) {
        // The source rectangle is in picture pixels: at ratio 1.5, x 10 and width 20 read from x
        // 15, width 30.
        painter.drawImage(
            QRectF(r), picture_,
            QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
    }
    // Set when a frame is drawn, perhaps long before this paint; several frames drawn between two
    // paints are announced once.
    if (frameToAnnounce_) {
        frameToAnnounce_ = false;
        emit FramePainted();
    }
}

}  // namespace tesmo::scene3d
