#pragma once

#include <QMatrix4x4>
#include <QSize>

#include "scene3d/node.h"

namespace tesmo::scene3d {

// A perspective camera. It sits at its node's position and looks at its
// target node's world position, or along its direction without a target;
// its up vector is the node's up. It is not drawn.
//
// The field of view follows from the focal length and the view size by one
// rule (TanHalfFieldOfView): with a focal length of view width / 8 and the
// camera about 27 units from a 10-unit object, the object spans about half
// of the view's width.
class Camera : public Node {
public:
    Camera();
    ~Camera() override;

    Node* Target() const { return target_; }
    // Aims at `target`; cleared by itself when the target is freed.
    void SetTarget(Node* target);
    float FocalLength() const { return focalLength_; }
    void SetFocalLength(float focalLength);  // must be positive; other values are ignored
    // Distance to the far clipping plane.
    float DepthOfView() const { return depthOfView_; }
    void SetDepthOfView(float depthOfView);
    // Distance to the near clipping plane.
    float NearPlane() const { return nearPlane_; }
    void SetNearPlane(float nearPlane);

    // Tangent of half the horizontal field of view for a view `viewWidth` pixels wide.
    static float TanHalfFieldOfView(float viewWidth, float focalLength);

    QVector3D EyePosition() const { return WorldPosition(); }
    // The world point looked at: the target's position, or one unit along the direction.
    QVector3D LookPoint() const;
    QMatrix4x4 ViewMatrix() const;
    QMatrix4x4 ProjectionMatrix(QSize viewSize) const;
    bool IsDrawn() const override { return false; }

private:
    friend class Node;
    Node* target_ = nullptr;
    float focalLength_ = 50;
    float depthOfView_ = 100;
    float nearPlane_ = 0.1f;
};

}  // namespace tesmo::scene3d
