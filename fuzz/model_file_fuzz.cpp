// A model file's text: every line through the line grammar and the number
// reading, then the whole text through the loader into an object of a small
// host (one area scene), as a thing's ModelText record would load it. Files
// the model names resolve in the scratch folder, which holds none.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/context/host_context.h"
#include "host/scene/model/model_grammar.h"
#include "host/scene/model/model_loader.h"
#include "host/scene/model/scene_parts.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"

using namespace tesmo;

namespace {

// Puts each input through two passes over the same split lines. CheckGrammar first parses them one
// by one with no scene behind it; then LoadModel builds parts from them into an object whose scene
// and host are made anew for that run, and the resulting part table is checked.
// LLVMFuzzerInitialize has to come before any input, since it starts the application and sets the
// working folder. The part kinds listed here are the ones each key is tried against.
constexpr int kPartKinds[] = {
    PartKindNone,   PartKindCube,  PartKindSphere,      PartKindCone,     PartKindCylinder,
    PartKindCamera, PartKindPlane, PartKindEnvironment, PartKindFreeForm, PartKindLight,
    PartKindLine,   PartKindActor, PartKindUnit,        PartKindSprite,   PartKindSplash,
    PartKindView,   PartKindArea,  PartKindDummyCube,   PartKindDisk,     PartKindTube,
    PartKindData,   PartKindTorus, PartKindPointer};

void CheckGrammar(const std::vector<std::string>& lines) {
    // One reader serves every key line, so numbers left from an earlier line would show up in the
    // checks of a later one.
    ModelNumbers numbers;
    for (const std::string& line : lines) {
        const ModelLine parsed = ParseModelLine(line);
        if (parsed.type == ModelLineType::Section) {
            const SectionWord word = LookUpSectionWord(parsed.word);
            fuzz::Require(!word.createsPart || word.kind != PartKindNone,
                          "a section that creates a part has a kind");
        } else if (parsed.type == ModelLineType::Key) {
            const ModelKey key = LookUpModelKey(parsed.word);
            for (int kind : kPartKinds) {
                (void)ShapeSettingFor(kind, key);
            }
            numbers.Read(parsed.value);
            // Values counts from 1, so these are the two places just outside its range: with a
            // maximum of 50, 0 and 51.
            fuzz::Require(
                numbers.Values(0) == 0 && numbers.Values(ModelNumbers::kMaxValues + 1) == 0,
                "values outside 1..50 read 0");
            for (int n = 1; n <= ModelNumbers::kMaxValues; ++n) {
                (void)numbers.Values(n);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGuiApplication();
    std::filesystem::current_path(fuzz::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitModelText(text);
    CheckGrammar(lines);

    scene3d::Scene scene;
    HostContext host;
    // The fixed seed gives the same names on every run, so a kept input replays the same way.
    host.random = RandomSource(1);
    InstallSceneRemovalHooks(host.objects);
    scene3d::DummyCube* top = scene.Root().Create<scene3d::DummyCube>("DummyCube1");
    // Only area 1, the one the table is set to below, has a scene; any other number gives null.
    host.areaScenes = [top](int area) -> scene3d::Node* { return area == 1 ? top : nullptr; };
    host.objects.AreaCount = 1;
    host.objects.CurrentArea = 1;
    host.objects.LoadArea = 1;
    ObjectRecord* object = host.objects.AddObject();
    object->Root = top->Create<scene3d::DummyCube>("");
    host.objects.LoadTarget = object;

    ModelLoadContext context;
    context.target = object;
    context.sceneTop = top;
    context.randomSyllables = [&host](int count) { return RandomSyllables(host.random, count); };
    context.randomLetters = [&host](int count) { return RandomLetters(host.random, count); };
    // A constant instead of a random coordinate, for the same repeatable result.
    context.randomLineCoordinate = [] { return 1.0F; };
    context.showInformation = [](const std::string&) {};
    const ModelLoadResult result = LoadModel(context, "", &lines);
    fuzz::Require(result.read, "given lines are always read");
    // Lines count from 1 here, so an error text with errorLine 0 fails.
    fuzz::Require(result.error.empty() || result.errorLine >= 1,
                  "an error names the line it came from");
    fuzz::Require(object->PartCount >= 0 && object->PartCount <= kMaxParts,
                  "the part count stays within the table");
    // Slots are used from 1 up to and including PartCount: a count of 3 means Parts[1], Parts[2]
    // and Parts[3].
    for (int p = 1; p <= object->PartCount; ++p) {
        fuzz::Require(object->Parts[p] != nullptr, "every counted part has a record");
    }
    // Drops the objects while the scene that holds their root nodes is still alive.
    host.objects.Clear();
    return 0;
}
