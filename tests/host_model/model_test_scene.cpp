/*
 * Builds the small scene that model tests load into and replaces the loader's random sources with
 * scripted ones. The order in the constructor matters: the dummy cube comes first, since the new
 * object's Root is created below it, and the context then points at both. The callbacks hold the
 * address of this scene, so it has to stay where it was built.
 */
#include "tests/host_model/model_test_scene.h"

#include "host/scene/model/scene_parts.h"

namespace tesmo::testing {

namespace {

// The next scripted draw, cut to count letters; fallback once the script is used up.
std::string Draw(std::deque<std::string>& script, const std::string& fallback, int count) {
    std::string s = fallback;
    if (!script.empty()) {
        s = script.front();
        script.pop_front();
    }
    // Cuts only and never pads: a scripted entry shorter than count comes back as it is.
    return s.substr(0, static_cast<std::size_t>(count));
}

}  // namespace

std::filesystem::path FixtureDir() {
    return std::filesystem::path(TESMO_SOURCE_DIR) / "tests" / "data" / "host_model";
}

ModelTestScene::ModelTestScene() {
    InstallSceneRemovalHooks(host.objects);
    dummyCube1 = scene.Root().Create<scene3d::DummyCube>("DummyCube1");
    // Only area 1 has a scene; any other number gives null, which tests use to ask for an area
    // without one.
    host.areaScenes = [this](int areaIndex) -> scene3d::Node* {
        return areaIndex == 1 ? dummyCube1 : nullptr;
    };
    host.objects.AreaCount = 1;
    host.objects.CurrentArea = 1;
    host.objects.LoadArea = 1;
    object = &AddTableObject();
    context.target = object;
    context.sceneTop = dummyCube1;
    context.randomSyllables = [this](int count) { return Draw(suffixes, "BAK", count); };
    context.randomLetters = [this](int count) { return Draw(letters, "QQQQQ", count); };
    context.randomLineCoordinate = [] { return 4.0F; };
    context.showInformation = [this](const std::string& text) { messages.push_back(text); };
}

ModelTestScene::~ModelTestScene() {
    // The table's records point into this scene; drop them before it goes.
    host.objects.Clear();
}

ObjectRecord& ModelTestScene::AddTableObject() {
    ObjectRecord* added = host.objects.AddObject();
    added->Root = dummyCube1->Create<scene3d::DummyCube>("");
    return *added;
}

ModelLoadResult ModelTestScene::Load(const std::vector<std::string>& lines) {
    // A line list makes the loader use these lines, so the file name can stay empty. LoadFile
    // passes null to have the file read.
    return LoadModel(context, "", &lines);
}

ModelLoadResult ModelTestScene::LoadFile(const std::string& fileName) {
    return LoadModel(context, fileName, nullptr);
}

CurrentDirectory::CurrentDirectory(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

CurrentDirectory::~CurrentDirectory() {
    std::filesystem::current_path(previous_);
}

}  // namespace tesmo::testing
