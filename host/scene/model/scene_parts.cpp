#include "host/scene/model/scene_parts.h"

#include <utility>

#include "host/scene/table/object_table.h"
#include "scene3d/helpers.h"
#include "scene3d/node.h"
#include "scene3d/scene_error.h"

namespace tesmo {

namespace {

// Enough draws that a clash among 26^5 names never ends a load, few enough
// that a stuck random source fails at once.
constexpr int kMaxNameDraws = 10000;

AreaSceneLookup& AreaLookup() {
    static AreaSceneLookup lookup;
    return lookup;
}

bool InSubtree(const scene3d::Node& top, const scene3d::Node* node) {
    return node != nullptr && (node == &top || top.IsAncestorOf(node));
}

// Clears the pick and every part record that points into top's subtree, so
// nothing is left holding a node about to be freed.
void ForgetSubtree(const scene3d::Node& top, TPredmetType& object, const PickSeam& pick) {
    if (pick.picked && pick.clear && InSubtree(top, pick.picked())) {
        pick.clear();
    }
    auto forgetParts = [&top](TPredmetType& o) {
        for (int i = 1; i <= o.PartCount; ++i) {
            if (o.Parts[i] && InSubtree(top, o.Parts[i]->SceneObject)) {
                o.Parts[i]->SceneObject = nullptr;
            }
        }
    };
    forgetParts(object);
    HostTables& t = Tables();
    for (int n = 1; n <= t.ObjectCount; ++n) {
        if (t.Objects[n] && t.Objects[n].get() != &object) {
            forgetParts(*t.Objects[n]);
        }
    }
}

}  // namespace

bool SceneNameExists(std::string_view name, const scene3d::Node& node) {
    return node.FindDescendant(name) != nullptr;
}

std::string UniqueSceneName(std::string_view prefix, int count, const scene3d::Node& top,
                            const std::function<std::string(int)>& randomLetters) {
    for (int draw = 0; draw < kMaxNameDraws; ++draw) {
        std::string name(prefix);
        name += randomLetters(count);
        if (!SceneNameExists(name, top)) {
            return name;
        }
    }
    throw scene3d::SceneError("No free scene name starting with " + std::string(prefix));
}

std::string UniqueSceneName(std::string_view prefix, int count) {
    const scene3d::Node* top = AreaSceneTop(Tables().LoadArea);
    if (top == nullptr) {
        return std::string(prefix) + RandomLetters(count);
    }
    return UniqueSceneName(prefix, count, *top);
}

void FreeSubtree(scene3d::Node& node) {
    node.FreeChildren();
}

PartNumbers FindPartOfSceneObject(const scene3d::Node* node) {
    if (node == nullptr) {
        return {};
    }
    HostTables& t = Tables();
    for (int n = 1; n <= t.ObjectCount; ++n) {
        const TPredmetType* object = t.Objects[n].get();
        if (object == nullptr) {
            continue;
        }
        for (int p = 1; p <= object->PartCount; ++p) {
            if (object->Parts[p] && object->Parts[p]->SceneObject == node) {
                return {n, p};
            }
        }
    }
    return {};
}

void SetAreaSceneLookup(AreaSceneLookup lookup) {
    AreaLookup() = std::move(lookup);
}

scene3d::Node* AreaSceneTop(int areaIndex) {
    return AreaLookup() ? AreaLookup()(areaIndex) : nullptr;
}

void InstallSceneRemovalHooks(PickSeam pick) {
    TableHooks& hooks = Hooks();
    hooks.freePartScene = [pick](TPredmetType& object, obtip& part) {
        scene3d::Node* root = object.Root;
        scene3d::Node* node = part.SceneObject;
        if (root == nullptr || node == nullptr || node->Parent() != root) {
            // Hung below another part: it goes with that part's subtree.
            return;
        }
        ForgetSubtree(*node, object, pick);
        FreeSubtree(*node);
        node->Free();
    };
    hooks.freeRoot = [pick](TPredmetType& object) {
        scene3d::Node* root = object.Root;
        if (root == nullptr) {
            return;
        }
        ForgetSubtree(*root, object, pick);
        FreeSubtree(*root);
        if (root->Parent() != nullptr) {
            root->Free();
        }
    };
}

}  // namespace tesmo
