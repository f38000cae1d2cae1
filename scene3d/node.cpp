/*
 * Keeps the node tree, the separate owner links behind the name checks, the placement of nodes and
 * their cached meshes. A parent holds its children through unique_ptr, while owner and camera
 * target links are raw pointers that the destructor has to clear. Edits report to the scene found
 * through the root: Changed for one node, TreeChanged for structure, and GeometryChanged, which
 * also marks the mesh for rebuilding. Mesh rebuilds it on the next request, and MeshForPixels may
 * choose a coarser version.
 */
#include "scene3d/node.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

#include "scene3d/camera.h"
#include "scene3d/naming.h"
#include "scene3d/scene.h"
#include "scene3d/scene_error.h"

namespace tesmo::scene3d {

namespace {

uint64_t NextNodeId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)), id_(NextNodeId()) {}

Node::~Node() {
    // Children first, last to first, so each subtree goes before its parent.
    while (!children_.empty()) {
        // owned_ is still intact here, so a dying child can take itself off the list through
        // ForgetOwner. The loop over owned_ below then meets only nodes that outlive this one.
        children_.pop_back();
    }
    for (Camera* camera : targetedBy_) {
        camera->target_ = nullptr;
    }
    for (Node* owned : owned_) {
        owned->owner_ = nullptr;
    }
    ForgetOwner();
}

void Node::ForgetOwner() {
    if (owner_) {
        auto& list = owner_->owned_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        owner_ = nullptr;
    }
}

bool Node::OwnsName(std::string_view name, const Node* except) const {
    if (name.empty()) {
        return false;
    }
    return std::any_of(owned_.begin(), owned_.end(), [&](const Node* n) {
        return n != except && SameComponentName(n->name_, name);
    });
}

void Node::CheckNameForOwner(const Node* owner, const std::string& name) const {
    if (!IsValidComponentName(name)) {
        throw SceneError(InvalidNameMessage(name));
    }
    // The node itself is excepted, so it can change just the letter case of its own name.
    if (owner && owner->OwnsName(name, this)) {
        throw SceneError(DuplicateNameMessage(name));
    }
}

void Node::SetName(const std::string& name) {
    if (name == name_) {
        return;
    }
    // Checked before the assignment, so a throw leaves the old name in place.
    CheckNameForOwner(owner_, name);
    name_ = name;
}

int Node::IndexInParent() const {
    if (!parent_) {
        return -1;
    }
    for (size_t i = 0; i < parent_->children_.size(); ++i) {
        if (parent_->children_[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Node* Node::Add(std::unique_ptr<Node> child) {
    assert(child && "Node::Add: expected a node");
    assert(!child->parent_ && "Node::Add: expected a node without a parent");
    assert(!child->IsAncestorOf(this) && child.get() != this && "Node::Add: expected no cycle");
    // Only a node without an owner gets this one; a node that already has an owner keeps it
    // wherever it moves, and its name is not checked again. The check comes before any link is
    // made; if it throws, the tree is unchanged and the unique_ptr parameter destroys the child.
    if (!child->owner_) {
        child->CheckNameForOwner(this, child->name_);
        child->owner_ = this;
        owned_.push_back(child.get());
    }
    child->parent_ = this;
    children_.push_back(std::move(child));
    TreeChanged();
    return children_.back().get();
}

bool Node::MoveTo(Node* newParent) {
    // Moving to the current parent is allowed and puts the node last among its children.
    if (!parent_ || !newParent || newParent == this || IsAncestorOf(newParent)) {
        return false;
    }
    // Read before the node leaves, because OwningScene answers for the new tree after the move.
    Scene* scene = OwningScene();
    Node* node = newParent->Add(Detach());
    (void)node;
    if (scene && scene != OwningScene()) {
        scene->MarkChanged();
    }
    return true;
}

std::unique_ptr<Node> Node::Detach() {
    assert(parent_ && "Node::Detach: expected a node with a parent");
    Node* oldParent = parent_;
    auto& list = oldParent->children_;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    // Reported through the old parent, since this node's own path to the root has just been cut.
    oldParent->TreeChanged();
    return self;
}

void Node::FreeChildren() {
    if (children_.empty()) {
        return;
    }
    while (!children_.empty()) {
        children_.back()->FreeChildren();
        children_.pop_back();
    }
    TreeChanged();
}

void Node::Free() {
    assert(parent_ && "Node::Free: expected a node with a parent");
    FreeChildren();
    Detach();  // the returned owner destroys this node
}

bool Node::IsAncestorOf(const Node* node) const {
    for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_) {
        if (p == this) {
            return true;
        }
    }
    return false;
}

Node* Node::FindDescendant(std::string_view name) const {
    // Each child is tested and its subtree searched before the sibling that was added earlier, so
    // among equal names the later branch wins. The comparison is exact, unlike the one in
    // OwnsName, which ignores case.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if ((*it)->name_ == name) {
            return it->get();
        }
        if (Node* found = (*it)->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) {
        n = n->parent_;
    }
    return n;
}

const Node* Node::Root() const {
    const Node* n = this;
    while (n->parent_) {
        n = n->parent_;
    }
    return n;
}

Scene* Node::OwningScene() const {
    return Root()->scene_;
}

void Node::Changed() {
    if (Scene* scene = OwningScene()) {
        scene->MarkNodeChanged(*this);
    }
}

void Node::TreeChanged() {
    if (Scene* scene = OwningScene()) {
        scene->MarkChanged();
    }
}

void Node::GeometryChanged() {
    meshDirty_ = true;
    Changed();
}

void Node::SetPosition(const QVector3D& position) {
    AssignAndMark(position_, position);
}

void Node::SetDirection(const QVector3D& direction) {
    // A zero vector has no direction to normalise, so it is ignored and the previous one stays.
    if (direction.lengthSquared() > 0) {
        AssignAndMark(direction_, direction.normalized());
    }
}

void Node::SetUp(const QVector3D& up) {
    if (up.lengthSquared() > 0) {
        AssignAndMark(up_, up.normalized());
    }
}

void Node::SetRollAngle(float degrees) {
    AssignAndMark(roll_, degrees);
}

void Node::SetTurnAngle(float degrees) {
    AssignAndMark(turn_, degrees);
}

void Node::SetPitchAngle(float degrees) {
    AssignAndMark(pitch_, degrees);
}

void Node::SetScale(const QVector3D& scale) {
    AssignAndMark(scale_, scale);
}

QMatrix4x4 Node::LocalMatrix() const {
    // Base frame from direction and up; when they are parallel fall back to a
    // right axis of +X so the frame stays well defined.
    QVector3D z = direction_;
    QVector3D x = QVector3D::crossProduct(up_, z);
    if (x.lengthSquared() < 1e-12f) {
        // With direction and up both (0, 1, 0) the first product is zero, and this one gives (-1,
        // 0, 0). The fixed +X is reached only when the direction lies along Z as well.
        x = QVector3D::crossProduct(QVector3D(0, 0, 1), z);
        if (x.lengthSquared() < 1e-12f) {
            x = QVector3D(1, 0, 0);
        }
    }
    x.normalize();
    // y is computed afresh instead of taken from up_, which need not be at right angles to the
    // direction.
    QVector3D y = QVector3D::crossProduct(z, x);
    QMatrix4x4 m;
    m.translate(position_);
    // The constructor takes its values row by row, so x, y and z become the columns. Each later
    // call multiplies on the right, so a vertex is scaled first, then rolled, pitched and turned,
    // then set into this frame and moved to the position last.
    m *= QMatrix4x4(x.x(), y.x(), z.x(), 0, x.y(), y.y(), z.y(), 0, x.z(), y.z(), z.z(), 0, 0, 0, 0,
                    1);
    m.rotate(turn_, 0, 1, 0);
    m.rotate(pitch_, 1, 0, 0);
    m.rotate(roll_, 0, 0, 1);
    m.scale(scale_);
    return m;
}

QMatrix4x4 Node::WorldMatrix() const {
    return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

QVector3D Node::WorldPosition() const {
    // The position is given in the parent's space, so the node's own rotation and scale play no
    // part.
    return parent_ ? parent_->WorldMatrix().map(position_) : position_;
}

void Node::SetVisible(bool visible) {
    AssignAndMark(visible_, visible);
}

void Node::SetChildDrawOrder(ChildOrder order) {
    if (childOrder_ != order) {
        childOrder_ = order;
        TreeChanged();  // the order of every child's pixels may change
    }
}

Material& Node::EditMaterial() {
    // The change is reported before the caller edits anything. Edits through a reference kept from
    // earlier report nothing, so call this again for each round of edits.
    Changed();
    return material_;
}

const Material& Node::PartMaterial(int) const {
    return material_;
}

const MeshData& Node::Mesh() const {
    if (meshDirty_) {
        mesh_ = MeshData{};
        BuildMesh(mesh_);
        mesh_.Finish();
        // Cleared only after the build, so if BuildMesh throws, the next request tries again. The
        // coarse versions were made from the old geometry and go with it.
        meshDirty_ = false;
        coarse_.clear();
    }
    return mesh_;
}

const MeshData& Node::MeshForPixels(float pixelsPerUnit) const {
    // This call comes first because it empties coarse_ when the geometry has changed; otherwise
    // the search below could return an outdated version.
    const MeshData& full = Mesh();
    // Asked for every drawn node in every frame: no allocation unless a new
    // version is built.
    thread_local std::vector<RoundEdge> edges;
    thread_local std::vector<int> divisions;
    edges.clear();
    RoundEdges(edges);
    // The negated comparison also catches NaN, for which pixelsPerUnit > 0 is false.
    if (edges.empty() || !(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
        return full;
    }
    divisions.clear();
    bool fewer = false;
    for (const RoundEdge& edge : edges) {
        // The second argument is the radius in pixels: radius 2 at 50 pixels per unit gives 100.
        divisions.push_back(
            CoarsestDivisions(edge, edge.radius * pixelsPerUnit, kOutlineTolerancePixels));
        fewer = fewer || divisions.back() < edge.divisions;
    }
    if (!fewer) {
        return full;
    }
    for (auto it = coarse_.begin(); it != coarse_.end(); ++it) {
        if (it->first == divisions) {
            if (it != coarse_.begin()) {
                // Splicing relinks the list entry without copying its mesh. The latest version
                // used stays in front, so trimming from the back drops the one unused for longest,
                // and references to that one end there.
                coarse_.splice(coarse_.begin(), coarse_, it);
            }
            return coarse_.front().second;
        }
    }
    MeshData mesh;
    BuildMeshDivided(mesh, divisions);
    mesh.Finish();
    coarse_.emplace_front(divisions, std::move(mesh));
    // A zoom passes through few versions; two cover going back and forth.
    while (coarse_.size() > 2) {
        coarse_.pop_back();
    }
    return coarse_.front().second;
}

void Node::BuildMesh(MeshData&) const {}

void Node::RoundEdges(std::vector<RoundEdge>&) const {}

// The default ignores the divisions and builds the full mesh, so a class that reports round edges
// gains nothing until it overrides this too.
void Node::BuildMeshDivided(MeshData& mesh, const std::vector<int>&) const {
    BuildMesh(mesh);
}

}  // namespace tesmo::scene3d
