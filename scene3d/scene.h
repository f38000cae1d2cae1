#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "scene3d/node.h"

namespace tesmo::scene3d {

// A scene: the root node of a tree and the listeners (views) that repaint
// when anything in the tree changes. Changes only mark; nothing is drawn
// here, so an unchanged scene costs nothing.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& Root() { return *root_; }
    const Node& Root() const { return *root_; }

    // Registers a callback run after every change; returns its id.
    int AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(int id);

    // Counts changes; a view compares it with the count it last drew.
    uint64_t Revision() const { return revision_; }
    // The revision of the last change that may have touched any pixel of a
    // view (a node added, removed or reordered); other changes are a node's own.
    uint64_t WholeChangeRevision() const { return wholeChangeRevision_; }

    // Called by nodes of this scene when something visible changes anywhere.
    void MarkChanged();
    // Called by a node whose own place, look or geometry changed: a view may
    // then redraw only where the node was and is (see Node::LastChange).
    void MarkNodeChanged(Node& node);

private:
    std::unique_ptr<Node> root_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListenerId_ = 1;
    uint64_t revision_ = 0;
    uint64_t wholeChangeRevision_ = 0;

    void NotifyListeners();
};

}  // namespace tesmo::scene3d
