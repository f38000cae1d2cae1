#pragma once

// The moves the views make with a camera: distance to the target, orbiting
// around it, moving towards or away from it, and the floor-plane vectors that
// turn pointer moves into world moves. Positions are worked out in world
// space; the camera's own position is written back in its parent's space.

#include <QVector3D>

#include "scene3d/camera.h"

namespace tesmo::scene3d {

// How close to straight above or below the target an orbit may go, in radians.
inline constexpr double kOrbitPoleMargin = 0.001;

// |P - T|; 1 when the camera has no target.
float Distance(const Camera& camera);

// Moves the camera around its target: the pitch (angle between the up vector
// and the target-to-camera direction) grows by `pitchDegrees`, kept between
// kOrbitPoleMargin and pi - kOrbitPoleMargin, then the camera turns by
// `turnDegrees` about the up vector (counter-clockwise seen from above).
// The distance is kept. Nothing happens without a target.
void Orbit(Camera& camera, float pitchDegrees, float turnDegrees);

// P := T + (P - T) * factor. Nothing happens without a target.
void ScaleDistance(Camera& camera, float factor);

// A move in the XZ (floor) plane for a pointer move (dx, dy): dx slides
// across the view, dy along the view direction projected on the floor.
QVector3D PlaneVectorXZ(const Camera& camera, float dx, float dy, float ratio);

// A move in the XY plane for a pointer move (dx, dy).
QVector3D PlaneVectorXY(const Camera& camera, float dx, float dy, float ratio);

// World units per pixel of pointer move: Distance * 0.12 / focal length.
float ScreenToWorldRatio(const Camera& camera);

}  // namespace tesmo::scene3d
