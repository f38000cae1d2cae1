/*
 * Moves a camera about its target and turns pointer moves into world vectors. Positions are read
 * in world space and worked on in double precision; Orbit and ScaleDistance then write the result
 * through SetWorldPosition. Only the camera's position is changed, since a camera with a target
 * takes its view direction from the two positions.
 */
#include "scene3d/camera_ops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tesmo::scene3d {

namespace {

struct Vec {
    double x, y, z;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(Vec a) {
    return std::sqrt(Dot(a, a));
}
Vec FromQt(const QVector3D& v) {
    return {v.x(), v.y(), v.z()};
}
QVector3D ToQt(Vec v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Rotates v by `angle` radians about the unit axis k, right-hand rule (Rodrigues).
Vec Rotate(Vec v, Vec k, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1 - c));
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The camera's up vector in world space, unit length.
Vec WorldUp(const Camera& camera) {
    QVector3D up =
        camera.Parent() ? camera.Parent()->WorldMatrix().mapVector(camera.Up()) : camera.Up();
    Vec u = FromQt(up);
    const double len = Length(u);
    // A zero up vector cannot be normalised, so +y takes its place.
    return len > 0 ? u * (1 / len) : Vec{0, 1, 0};
}

void SetWorldPosition(Camera& camera, Vec p) {
    QVector3D world = ToQt(p);
    if (camera.Parent()) {
        // SetPosition takes coordinates in the parent's space, so the world point goes through the
        // inverse of the parent's matrix.
        world = camera.Parent()->WorldMatrix().inverted().map(world);
    }
    camera.SetPosition(world);
}

// Target minus camera, or the camera's direction without a target.
Vec ViewVector(const Camera& camera) {
    if (camera.Target()) {
        return FromQt(camera.Target()->WorldPosition() - camera.EyePosition());
    }
    return FromQt(camera.Parent() ? camera.Parent()->WorldMatrix().mapVector(camera.Direction())
                                  : camera.Direction());
}

}  // namespace

float Distance(const Camera& camera) {
    if (!camera.Target()) {
        return 1;
    }
    return static_cast<float>(
        Length(FromQt(camera.EyePosition() - camera.Target()->WorldPosition())));
}

void Orbit(Camera& camera, float pitchDegrees, float turnDegrees) {
    if (!camera.Target()) {
        return;
    }
    const Vec target = FromQt(camera.Target()->WorldPosition());
    const Vec offset = FromQt(camera.EyePosition()) - target;
    const double distance = Length(offset);
    // An eye on the target has no direction to turn.
    if (distance <= 0) {
        return;
    }
    const Vec towardsEye = offset * (1 / distance);
    const Vec up = WorldUp(camera);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const double angleFromUp = std::acos(std::clamp(Dot(up, towardsEye), -1.0, 1.0));
    // Stops the eye from going over a pole: at 10 degrees from up, a pitch of -30 ends at the
    // margin and not on the far side.
    const double pitch = std::clamp(angleFromUp + Radians(pitchDegrees), kOrbitPoleMargin,
                                    std::numbers::pi - kOrbitPoleMargin);
    // Perpendicular to both vectors, so turning up about this axis by angleFromUp leads exactly to
    // towardsEye.
    Vec axis = Cross(up, towardsEye);
    if (Length(axis) < 1e-12) {
        // Straight above or below: any horizontal axis will do.
        axis = Cross(up, std::abs(up.x) < 0.9 ? Vec{1, 0, 0} : Vec{0, 0, 1});
    }
    axis = axis * (1 / Length(axis));
    // The direction is rebuilt from up, not from the old direction, so the clamped pitch is the
    // whole angle.
    Vec eyeDirection = Rotate(up, axis, pitch);
    // Turning about up leaves the angle from up as it is, so the pitch limit still holds
    // afterwards.
    eyeDirection = Rotate(eyeDirection, up, Radians(turnDegrees));
    SetWorldPosition(camera, target + eyeDirection * distance);
}

void ScaleDistance(Camera& camera, float factor) {
    if (!camera.Target()) {
        return;
    }
    const Vec target = FromQt(camera.Target()->WorldPosition());
    // A factor of 0.5 halves the distance. A factor of 0 puts the eye on the target, after which
    // neither scaling nor Orbit can move it away.
    SetWorldPosition(camera, target + (FromQt(camera.EyePosition()) - target) * factor);
}

QVector3D PlaneVectorXZ(const Camera& camera, float dx, float dy, float ratio) {
    const Vec view = ViewVector(camera);
    const double planeLength = std::sqrt(view.x * view.x + view.z * view.z);
    // Dividing by the projected length makes the move's size independent of the camera's tilt.
    // Looking straight down, that length is about zero, so the division is skipped and the move
    // comes out near zero.
    const double scale = planeLength > 1e-10 ? ratio / planeLength : ratio;
    const double scaledDx = dx * scale, scaledDy = dy * scale;
    // With the view along -z and a ratio of 1, (1, 0) gives a step along +x and (0, 1) a step
    // along -z.
    return ToQt({-view.z * scaledDx + view.x * scaledDy, 0, view.x * scaledDx + view.z * scaledDy});
}

QVector3D PlaneVectorXY(const Camera& camera, float dx, float dy, float ratio) {
    const Vec view = ViewVector(camera);
    const double planeLength = std::sqrt(view.x * view.x + view.y * view.y);
    const double scale = planeLength > 1e-10 ? ratio / planeLength : ratio;
    const double scaledDx = dx * scale, scaledDy = dy * scale;
    // With the view along +y and a ratio of 1, (1, 0) gives a step along +x and (0, 1) a step
    // along +y.
    return ToQt({view.y * scaledDx + view.x * scaledDy, view.y * scaledDy - view.x * scaledDx, 0});
}

float ScreenToWorldRatio(const Camera& camera) {
    // At distance 25 and focal length 50 a pixel is worth 25 * 0.12 / 50 = 0.06 units. The view's
    // width is not needed: the tangent of the half field of view grows in step with it, so it
    // cancels out per pixel.
    return Distance(camera) * 0.12f / camera.FocalLength();
}

}  // namespace tesmo::scene3d
