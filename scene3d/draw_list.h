#pragma once

#include <QMatrix4x4>
#include <QVector3D>

#include <vector>

#include "scene3d/camera.h"
#include "scene3d/helpers.h"
#include "scene3d/node.h"

namespace tesmo::scene3d {

// One node to draw with its world transform.
struct DrawItem {
    const Node* node;
    QMatrix4x4 world;
};

// A shining light and its world position.
struct LightItem {
    const LightSource* light;
    QVector3D position;
};

// What a view shows from one camera: the drawn nodes in drawing order and
// the lights. The renderer and the picker both walk this list, so a node is
// picked exactly where it is drawn.
struct DrawList {
    std::vector<DrawItem> items;
    std::vector<LightItem> lights;
};

// Walks the tree below (and including) `root`: hidden nodes are skipped with
// their subtrees; nodes that are never drawn (dummy cubes, lights, cameras)
// pass their transform on to their children; children of a node that asks
// for it are visited farthest from the camera first; nodes that face the
// camera are turned towards it.
DrawList CollectDrawList(const Node& root, const Camera& camera);

}  // namespace tesmo::scene3d
