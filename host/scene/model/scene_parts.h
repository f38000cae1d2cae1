#pragma once
// Operations on the scene objects behind the object table: name checks below
// an area's top node, freeing subtrees, mapping a picked scene object back to
// its object and part, and the scene side of part and object removal.

#include <functional>
#include <string>
#include <string_view>

#include "host/scene/table/object_records.h"

namespace tesmo {
class ObjectTable;
struct HostContext;
}  // namespace tesmo

namespace tesmo::scene3d {
class Node;
}

namespace tesmo {

// True when a descendant of node (not node itself) is named exactly name
// (case-sensitive); children are visited from the last to the first, each
// child's subtree before the previous child.
bool SceneNameExists(std::string_view name, const scene3d::Node& node);

// prefix followed by count letters drawn by randomLetters, drawn again until
// no descendant of top carries it. Throws scene3d::SceneError when no free
// name turns up after many draws (count 0 with a taken prefix, a stuck random
// source) instead of looping for ever.
std::string UniqueSceneName(std::string_view prefix, int count, const scene3d::Node& top,
                            const std::function<std::string(int)>& randomLetters);

// The same below the DummyCube1 of the host's LoadArea window, with letters
// from the host's random source; with no area scene known, prefix plus fresh
// letters.
std::string UniqueSceneName(HostContext& host, std::string_view prefix, int count);

// Frees the children of node from the last to the first, each after its own
// subtree.
void FreeSubtree(scene3d::Node& node);

// Object and part number of a scene object.
struct PartNumbers {
    int object = 0;
    int part = 0;
};

// Part lookup: the first part, over objects 1..ObjectCount and their parts
// 1..PartCount, whose scene object is node; (0, 0) when none.
PartNumbers FindPartOfSceneObject(const ObjectTable& table, const scene3d::Node* node);

// The pointer's current pick, as the area windows keep it.
struct PickSeam {
    // The scene object currently picked under the pointer, or nullptr.
    std::function<scene3d::Node*()> picked;
    // Forgets that pick.
    std::function<void()> clear;
};

// Installs the scene side of RemovePart and RemoveObjectParts in the table's
// hooks (the table must outlive nothing it hands them): a part whose scene object is a direct child
// of its object's Root is freed with its subtree; the Root goes with everything left below it.
// Before anything is freed the pointer's pick is forgotten when it lies in the freed subtree, and
// parts whose scene objects go with it (parts hung below) lose their now dangling SceneObject.
void InstallSceneRemovalHooks(ObjectTable& table, PickSeam pick = {});

}  // namespace tesmo
