/*
 * Joins the object table to the scene tree: finds free names below a top node, maps a picked node
 * back to its object and part numbers, and supplies the two hooks the table calls when a part or a
 * Root goes. Both hooks keep one order: the pick and the part records first drop their pointers
 * into the doomed subtree, then the children are freed, then the node itself. The scene owns the
 * nodes, so a record's SceneObject is only borrowed.
 */
#include "host/scene/model/scene_parts.h"

#include <utility>

#include "host/context/host_context.h"
#include "host/scene/table/object_table.h"
#include "scene3d/helpers.h"
#include "scene3d/node.h"
#include "scene3d/scene_error.h"
#include "shared/text/random_text.h"

namespace tesmo {

namespace {

// Enough draws that a clash among 26^5 names never ends a load, few enough
// that a stuck random source fails at once.
constexpr int kMaxNameDraws = 10000;

bool InSubtree(const scene3d::Node& top, const scene3d::Node* node) {
    return node != nullptr && (node == &top || top.IsAncestorOf(node));
}

// Clears the pick and every part record that points into top's subtree, so
// nothing is left holding a node about to be freed.
void ForgetSubtree(const ObjectTable& table, const scene3d::Node& top, ObjectRecord& object,
                   const PickSeam& pick) {
    // Either function may be unset, as in a default PickSeam; the pick is then left out and only
    // the part records are cleared.
    if (pick.picked && pick.clear && InSubtree(top, pick.picked())) {
        pick.clear();
    }
    auto forgetParts = [&top](ObjectRecord& o) {
        for (int i = 1; i <= o.PartCount; ++i) {
            if (o.Parts[i] && InSubtree(top, o.Parts[i]->SceneObject)) {
                o.Parts[i]->SceneObject = nullptr;
            }
        }
    };
    // The object at hand is cleared by itself, so this works even if the table does not list it;
    // the loop below then skips it.
    forgetParts(object);
    for (int n = 1; n <= table.ObjectCount(); ++n) {
        ObjectRecord* other = table.ObjectAt(n);
        if (other != nullptr && other != &object) {
            forgetParts(*other);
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

std::string UniqueSceneName(HostContext& host, std::string_view prefix, int count) {
    RandomSource& random = host.random;
    const scene3d::Node* top = host.AreaSceneTop(host.objects.LoadArea);
    if (top == nullptr) {
        // Without a scene there is nothing to check against, so this name is not known to be free.
        return std::string(prefix) + RandomLetters(random, count);
    }
    return UniqueSceneName(prefix, count, *top,
                           [&random](int letters) { return RandomLetters(random, letters); });
}

void FreeSubtree(scene3d::Node& node) {
    node.FreeChildren();
}

PartNumbers FindPartOfSceneObject(const ObjectTable& table, const scene3d::Node* node) {
    if (node == nullptr) {
        return {};
    }
    for (int n = 1; n <= table.ObjectCount(); ++n) {
        const ObjectRecord* object = table.ObjectAt(n);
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

void InstallSceneRemovalHooks(ObjectTable& table, PickSeam pick) {
    TableHooks& hooks = table.Hooks();
    // The hook refers back to the table that holds it, so the table must stay where it is; pick is
    // copied into each hook.
    hooks.freePartScene = [&table, pick](ObjectRecord& object, PartRecord& part) {
        scene3d::Node* root = object.Root;
        scene3d::Node* node = part.SceneObject;
        if (root == nullptr || node == nullptr || node->Parent() != root) {
            // Hung below another part: it goes with that part's subtree.
            return;
        }
        // Must come before the freeing, because InSubtree asks the tree about nodes that have to
        // be alive.
        ForgetSubtree(table, *node, object, pick);
        FreeSubtree(*node);
        node->Free();
    };
    hooks.freeRoot = [&table, pick](ObjectRecord& object) {
        scene3d::Node* root = object.Root;
        if (root == nullptr) {
            return;
        }
        ForgetSubtree(table, *root, object, pick);
        FreeSubtree(*root);
        if (root->Parent() != nullptr) {
            root->Free();
        }
    };
}

}  // namespace tesmo
