#pragma once
// A small area scene for model tests: a scene with its DummyCube1, a host whose
// table holds one object with a Root below it, and a load context whose random draws
// the test scripts.

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "host/context/host_context.h"
#include "host/scene/model/model_loader.h"
#include "host/scene/table/object_table.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"

namespace tesmo::testing {

// Folder of the small model fixtures.
std::filesystem::path FixtureDir();

class ModelTestScene {
public:
    ModelTestScene();
    ~ModelTestScene();

    // Adds another object to the table, with its Root below DummyCube1.
    ObjectRecord& AddTableObject();

    ModelLoadResult Load(const std::vector<std::string>& lines);
    ModelLoadResult LoadFile(const std::string& fileName);

    PartRecord& Part(int n) { return *object->Parts[n]; }
    scene3d::Node& PartNode(int n) { return *object->Parts[n]->SceneObject; }

    scene3d::Scene scene;
    // The host whose table holds the objects; its area 1 is this scene.
    HostContext host;
    scene3d::DummyCube* dummyCube1 = nullptr;
    ObjectRecord* object = nullptr;
    ModelLoadContext context;
    // Suffix letters handed out in turn; "BAK" once they run out.
    std::deque<std::string> suffixes;
    // Letters handed out in turn for replacement names; "QQQQQ" once they run out.
    std::deque<std::string> letters;
    // Information messages shown.
    std::vector<std::string> messages;
};

// Runs the test body with the current directory set to a folder, restoring it after.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::filesystem::path& dir);
    ~CurrentDirectory();

private:
    std::filesystem::path previous_;
};

}  // namespace tesmo::testing
