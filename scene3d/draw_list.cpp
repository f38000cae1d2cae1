/*
 * Flattens a node tree into the items and lights of a DrawList. CollectDrawList prepares the
 * camera's orientation and the transform above the root, then Walker goes down depth first,
 * handing each visible node's world matrix to its children and appending to the one list it points
 * to. A node is appended before its children.
 */
#include "scene3d/draw_list.h"

#include <algorithm>

namespace tesmo::scene3d {

namespace {

struct Walker {
    QVector3D eye;
    QMatrix4x4 cameraRotation;  // the camera's frame in world space, rotation only
    DrawList* out;

    void Visit(const Node& node, const QMatrix4x4& parentWorld) {
        if (!node.Visible()) {
            return;
        }
        QMatrix4x4 world = parentWorld * node.LocalMatrix();
        if (node.FacesCamera()) {
            // Keep the place and the size, take the camera's orientation.
            QMatrix4x4 billboard;
            billboard.translate(world.map(QVector3D(0, 0, 0)));
            billboard *= cameraRotation;
            // The length of a mapped unit axis is the scale along it: an axis mapped to (0, 3, 4)
            // gives 5. Lengths carry no sign, so a mirrored node loses its mirroring here.
            billboard.scale(world.mapVector(QVector3D(1, 0, 0)).length(),
                            world.mapVector(QVector3D(0, 1, 0)).length(),
                            world.mapVector(QVector3D(0, 0, 1)).length());
            // Children are placed with the turned matrix too, because world is what the recursion
            // passes on.
            world = billboard;
        }
        if (auto* light = dynamic_cast<const LightSource*>(&node); light && light->Shining()) {
            out->lights.push_back({light, world.map(QVector3D(0, 0, 0))});
        }
        if (node.IsDrawn() && !node.Mesh().parts.empty()) {
            out->items.push_back({&node, world});
        }
        const int count = node.ChildCount();
        if (node.ChildDrawOrder() == ChildOrder::FarthestFirst && count > 1) {
            std::vector<std::pair<float, const Node*>> order;
            order.reserve(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) {
                const Node* child = node.Child(i);
                order.emplace_back((world.map(child->Position()) - eye).lengthSquared(), child);
            }
            // Squared distances 1, 9, 4 are visited as 9, 4, 1; being stable, the sort keeps
            // children at equal distance in child order.
            std::stable_sort(order.begin(), order.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            for (const auto& [distance, child] : order) {
                Visit(*child, world);
            }
        } else {
            for (int i = 0; i < count; ++i) {
                Visit(*node.Child(i), world);
            }
        }
    }
};

}  // namespace

DrawList CollectDrawList(const Node& root, const Camera& camera) {
    DrawList list;
    const QMatrix4x4 view = camera.ViewMatrix();
    QMatrix4x4 rotation = view.inverted();
    // The inverted view matrix holds the eye position in its last column; left in, it would shift
    // every billboard by that amount.
    rotation.setColumn(3, QVector4D(0, 0, 0, 1));
    Walker walker{camera.EyePosition(), rotation, &list};
    // Starting from the parent's world matrix puts a subtree where it stands in the full tree.
    const QMatrix4x4 parentWorld = root.Parent() ? root.Parent()->WorldMatrix() : QMatrix4x4();
    walker.Visit(root, parentWorld);
    return list;
}

}  // namespace tesmo::scene3d
