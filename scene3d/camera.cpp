/*
 * Turns a camera's position, target and lens values into view and projection matrices, worked out
 * afresh on each call. Camera and target point at each other, through target_ and the target's
 * targetedBy_ list, and SetTarget changes both sides together.
 */
#include "scene3d/camera.h"

#include <algorithm>

namespace tesmo::scene3d {

namespace {
// Half the view's width, at unit distance, per pixel of width per unit of
// focal length. With a focal length of width / 8 it gives tan(fov / 2) = 0.4,
// which shows a 10-unit object from the default camera position (about 27
// units away) across about half of the view.
constexpr float kHalfWidthPerFocal = 0.05f;
}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
    // Takes this camera off the target's list, which would otherwise keep a dangling pointer.
    SetTarget(nullptr);
}

void Camera::SetTarget(Node* target) {
    if (target == target_) {
        return;
    }
    if (target_) {
        auto& list = target_->targetedBy_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    target_ = target;
    if (target_) {
        target_->targetedBy_.push_back(this);
    }
    Changed();
}

void Camera::SetFocalLength(float focalLength) {
    // The focal length is a divisor in TanHalfFieldOfView; NaN fails this test too.
    if (focalLength > 0) {
        AssignAndMark(focalLength_, focalLength);
    }
}

void Camera::SetDepthOfView(float depthOfView) {
    AssignAndMark(depthOfView_, depthOfView);
}
void Camera::SetNearPlane(float nearPlane) {
    AssignAndMark(nearPlane_, nearPlane);
}

float Camera::TanHalfFieldOfView(float viewWidth, float focalLength) {
    return kHalfWidthPerFocal * viewWidth / focalLength;
}

QVector3D Camera::LookPoint() const {
    if (target_) {
        return target_->WorldPosition();
    }
    const QMatrix4x4 world = WorldMatrix();
    // mapVector leaves out the translation, and normalising removes the node's scale from the
    // one-unit step.
    return world.map(QVector3D(0, 0, 0)) + world.mapVector(Direction()).normalized();
}

QMatrix4x4 Camera::ViewMatrix() const {
    const QVector3D eye = EyePosition();
    QVector3D look = LookPoint();
    // With the eye on the look point there is no direction to look in, so +z stands in.
    if ((look - eye).lengthSquared() < 1e-12f) {
        look = eye + QVector3D(0, 0, 1);
    }
    QVector3D up = Parent() ? Parent()->WorldMatrix().mapVector(Up()) : Up();
    // An up vector along the view leaves the roll undefined. The x axis replaces it, or z when the
    // view itself runs along x.
    if (QVector3D::crossProduct(up, look - eye).lengthSquared() < 1e-12f) {
        up = QVector3D::crossProduct(look - eye, QVector3D(1, 0, 0)).lengthSquared() > 1e-12f
                 ? QVector3D(1, 0, 0)
                 : QVector3D(0, 0, 1);
    }
    QMatrix4x4 view;
    view.lookAt(eye, look, up);
    return view;
}

QMatrix4x4 Camera::ProjectionMatrix(QSize viewSize) const {
    const float width = static_cast<float>(std::max(1, viewSize.width()));
    const float height = static_cast<float>(std::max(1, viewSize.height()));
    const float tanX = TanHalfFieldOfView(width, focalLength_);
    // Keeps pixels square: at 800 by 600, a tanX of 0.4 gives a tanY of 0.3.
    const float tanY = tanX * height / width;
    const float n = nearPlane_;
    // The far plane must lie beyond the near one: a near plane of 0.1 holds it at 0.2 or more.
    const float f = std::max(depthOfView_, n * 2);
    QMatrix4x4 projection;
    projection.frustum(-tanX * n, tanX * n, -tanY * n, tanY * n, n, f);
    return projection;
}

}  // namespace tesmo::scene3d
