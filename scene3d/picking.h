#pragma once

#include <QPoint>
#include <QSize>
#include <QVector3D>

#include "scene3d/camera.h"
#include "scene3d/node.h"

namespace tesmo::scene3d {

struct PickOptions {
    // Side of the pixel square around the point, in pixels.
    int squareSize = 3;
    // The nodes hit are considered in drawing order, at most this many.
    int maxHits = 64;
    // Test each node's bounding box before its triangles (off only to measure the gain).
    bool boundsTest = true;
};

struct PickHit {
    Node* node = nullptr;  // nullptr when nothing was hit
    float depth = 0;       // distance in front of the camera along its view direction
    QVector3D point;       // world point hit
};

// The nearest node drawn within the pixel square centred on `point` (view
// coordinates, origin top left) of a view of `viewSize` showing the tree
// below `root` through `camera`. Triangles are hit where a ray through the
// centre of one of the square's pixels meets them; line segments where they
// cross the square. Hidden nodes, dummy cubes, lights and cameras are never
// hit. Works on the CPU, on the same triangles the renderer draws.
PickHit Pick(Node& root, const Camera& camera, QSize viewSize, QPoint point,
             const PickOptions& options = {});

}  // namespace tesmo::scene3d
