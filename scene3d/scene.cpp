#include "scene3d/scene.h"

#include <algorithm>

namespace tesmo::scene3d {

Scene::Scene() : root_(std::make_unique<Node>()) {
    root_->scene_ = this;
}

Scene::~Scene() {
    // Freeing the tree must not call listeners that may already be gone.
    listeners_.clear();
    root_->FreeChildren();
    root_->scene_ = nullptr;
}

int Scene::AddChangeListener(std::function<void()> listener) {
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Scene::RemoveChangeListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& l) { return l.first == id; }),
                     listeners_.end());
}

void Scene::MarkChanged() {
    wholeChangeRevision_ = ++revision_;
    NotifyListeners();
}

void Scene::MarkNodeChanged(Node& node) {
    node.lastChange_ = ++revision_;
    NotifyListeners();
}

void Scene::NotifyListeners() {
    // A listener may remove itself; walk a copy.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) {
        listener();
    }
}

}  // namespace tesmo::scene3d
