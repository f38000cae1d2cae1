#pragma once

// The scene layer's conventions, used by every node, the camera, the picker
// and the renderer:
//  - Y is up; a node looks along its +Z axis (its direction), +X is its right
//    side (up x direction), and the frame is right-handed.
//  - A node's orientation is its base frame (direction and up vectors) turned
//    by three absolute angles in degrees: turn about the up axis, then pitch
//    about the right axis, then roll about the direction. The angles are
//    stored, not accumulated: setting pitch to 90 twice leaves it at 90.
//  - Local transform = translate(position) * base frame * turn * pitch * roll
//    * scale; the world transform is the parent's world transform times it.
//  - Lengths are scene units; angles given to the API are degrees.

#include <QMatrix4x4>
#include <QVector3D>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scene3d/detail.h"
#include "scene3d/material.h"
#include "scene3d/mesh_data.h"

namespace tesmo::scene3d {

class Scene;
class Camera;

// The order in which a node's children are drawn.
enum class ChildOrder {
    AsAdded,        // first child first
    FarthestFirst,  // sorted by distance from the camera, farthest first (for blending)
};

// A node of the retained scene graph. A node owns its children (freeing a
// node frees its subtree). Separately, every node has an owner: the node it
// was first added under, which stays its owner when it is moved elsewhere and
// is the scope of the naming rules (see naming.h). Names are checked when a
// node is added and when it is renamed; a breach throws SceneError carrying
// "''<name>'' is not a valid component name" or "A component named <name>
// already exists", and leaves the tree as it was.
class Node {
public:
    explicit Node(std::string name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- naming ---
    const std::string& Name() const { return name_; }
    // Renames the node; throws SceneError when the name breaks the rules.
    void SetName(const std::string& name);
    // The node this one was first added under (nullptr for a root or a detached new node).
    Node* Owner() const { return owner_; }
    // True when a node owned by this one other than `except` is named `name` (ignoring case).
    bool OwnsName(std::string_view name, const Node* except = nullptr) const;

    // --- tree ---
    Node* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Node* Child(int index) const { return children_.at(static_cast<size_t>(index)).get(); }
    // Position among the parent's children, -1 without a parent.
    int IndexInParent() const;
    // Appends `child` as the last child. A child without an owner gets this
    // node as its owner and its name is checked against this node's other
    // owned nodes (SceneError on a breach; the child is then destroyed).
    // Returns the added node.
    Node* Add(std::unique_ptr<Node> child);
    // Creates a T, names it and appends it as the last child (see Add).
    template <class T, class... Args>
    T* Create(const std::string& name, Args&&... args) {
        auto node = std::make_unique<T>(std::forward<Args>(args)...);
        node->name_ = name;
        return static_cast<T*>(Add(std::move(node)));
    }
    // Moves this node, with its own children, to be the last child of
    // `newParent`. Refused (returns false) when newParent is this node or one of
    // its descendants, or when this node has no parent. The owner does not change.
    bool MoveTo(Node* newParent);
    // Takes this node out of its parent and hands it to the caller.
    std::unique_ptr<Node> Detach();
    // Frees the children from the last to the first, each after its own subtree.
    void FreeChildren();
    // Frees this node's subtree and then this node; it must have a parent.
    // `this` is dangling afterwards.
    void Free();
    // True when `node` is this node's child, grandchild, ...
    bool IsAncestorOf(const Node* node) const;
    // The first descendant (not this node) named exactly `name` (case-sensitive),
    // visiting children from the last to the first and each child's subtree
    // before the previous child; nullptr when none.
    Node* FindDescendant(std::string_view name) const;
    // Calls f(Node*) for each direct child from the last to the first.
    template <class F>
    void ForEachChildReverse(F&& f) const {
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
            f(it->get());
        }
    }
    // The topmost ancestor (this node when it has no parent).
    Node* Root();
    const Node* Root() const;
    // The scene this node is part of, nullptr when its tree belongs to none.
    Scene* OwningScene() const;

    // --- placement ---
    const QVector3D& Position() const { return position_; }
    void SetPosition(const QVector3D& position);
    const QVector3D& Direction() const { return direction_; }
    void SetDirection(const QVector3D& direction);  // normalised; zero vectors are ignored
    const QVector3D& Up() const { return up_; }
    void SetUp(const QVector3D& up);  // normalised; zero vectors are ignored
    float RollAngle() const { return roll_; }
    float TurnAngle() const { return turn_; }
    float PitchAngle() const { return pitch_; }
    void SetRollAngle(float degrees);
    void SetTurnAngle(float degrees);
    void SetPitchAngle(float degrees);
    const QVector3D& Scale() const { return scale_; }
    void SetScale(const QVector3D& scale);
    QMatrix4x4 LocalMatrix() const;
    QMatrix4x4 WorldMatrix() const;
    QVector3D WorldPosition() const;

    // Hidden nodes are neither drawn nor picked, and neither are their subtrees.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    ChildOrder ChildDrawOrder() const { return childOrder_; }
    void SetChildDrawOrder(ChildOrder order);

    // --- look ---
    const Material& GetMaterial() const { return material_; }
    // Gives write access to the material and marks views dirty.
    Material& EditMaterial();
    // The material of a mesh piece (MeshPart::materialIndex); the node's own by default.
    virtual const Material& PartMaterial(int materialIndex) const;

    // --- geometry ---
    // The node's geometry in its own space, generated when first asked for
    // after a parameter change and kept until the next one.
    const MeshData& Mesh() const;
    // The geometry to draw when one unit of the node's own space spans
    // `pixelsPerUnit` pixels: Mesh() itself, or for a round body seen small a
    // version with fewer segments (see detail.h). The reference stays valid
    // until the geometry changes or two other versions were asked for.
    const MeshData& MeshForPixels(float pixelsPerUnit) const;
    // False for nodes that are never drawn (dummy cubes, lights, cameras).
    virtual bool IsDrawn() const { return true; }
    // True for nodes that always turn their face to the camera (sprites).
    virtual bool FacesCamera() const { return false; }

    // Tells the scene something visible of this node changed (views repaint
    // where the node was and is). Setters call it.
    void Changed();
    // Tells the scene the tree itself changed (views repaint everything).
    void TreeChanged();
    // A number no other node of this process has, kept for the node's life.
    uint64_t Id() const { return id_; }
    // The scene revision of this node's last own change (0 when none seen by a scene).
    uint64_t LastChange() const { return lastChange_; }

protected:
    // Fills `mesh` with the node's geometry; the default has none.
    virtual void BuildMesh(MeshData& mesh) const;
    // The circles of a round body, whose segments may be fewer when it is seen
    // small; none by default.
    virtual void RoundEdges(std::vector<RoundEdge>& edges) const;
    // Fills `mesh` with the geometry with `divisions[i]` segments on the circle
    // RoundEdges gives at i. Only called for nodes with round edges.
    virtual void BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const;
    // Marks the geometry for regeneration and the views dirty.
    void GeometryChanged();
    // What a changed parameter affects: only how the node looks, or its geometry,
    // which is then generated anew.
    enum class Affects { Look, Geometry };
    // Stores `value` in `field` and marks what it affects when it differs from
    // what the field held; returns whether it did.
    template <class T>
    bool AssignAndMark(T& field, const T& value, Affects affects = Affects::Look) {
        if (field == value) {
            return false;
        }
        field = value;
        if (affects == Affects::Geometry) {
            GeometryChanged();
        } else {
            Changed();
        }
        return true;
    }

private:
    friend class Scene;
    friend class Camera;
    void CheckNameForOwner(const Node* owner, const std::string& name) const;
    void ForgetOwner();

    std::string name_;
    uint64_t id_;
    uint64_t lastChange_ = 0;
    Node* owner_ = nullptr;
    std::vector<Node*> owned_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    Scene* scene_ = nullptr;           // set on a scene's root only
    std::vector<Camera*> targetedBy_;  // cameras aimed at this node

    QVector3D position_{0, 0, 0};
    QVector3D direction_{0, 0, 1};
    QVector3D up_{0, 1, 0};
    float roll_ = 0;
    float turn_ = 0;
    float pitch_ = 0;
    QVector3D scale_{1, 1, 1};
    bool visible_ = true;
    ChildOrder childOrder_ = ChildOrder::AsAdded;
    Material material_;

    mutable MeshData mesh_;
    mutable bool meshDirty_ = true;
    // Coarser versions by their division counts, the latest first.
    mutable std::list<std::pair<std::vector<int>, MeshData>> coarse_;
};

}  // namespace tesmo::scene3d
