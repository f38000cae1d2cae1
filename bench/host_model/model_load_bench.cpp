// Loading a model of a full-sized object (300 parts) into a scene, against
// reading the same lines by the model grammar alone.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/context/host_context.h"
#include "host/scene/model/model_grammar.h"
#include "host/scene/model/model_loader.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"

namespace {

constexpr int kParts = 300;

// Six kinds in turn, every other part hung under the one before it.
std::vector<std::string> ModelLines() {
    const char* const kinds[] = {"cube", "sphere", "cylinder", "plane", "dummycube", "torus"};
    std::vector<std::string> lines;
    for (int i = 0; i < kParts; ++i) {
        const std::string n = std::to_string(i);
        lines.push_back(std::string("[ob ") + kinds[i % 6] + "]");
        lines.push_back("OName part" + n);
        lines.push_back("Name key" + n);
        lines.push_back(i % 2 == 1 ? "ParName part" + std::to_string(i - 1)
                                   : std::string("ParName DummyCube1"));
        lines.push_back("Pos " + n + ".5,1.25,-3");
        lines.push_back("Rot 0,90," + n);
        lines.push_back("FrDifC 0.5,0.25,1");
        lines.push_back("// a comment line");
    }
    return lines;
}

// A scene, an object and a context, made afresh for each load.
struct LoadScene {
    LoadScene() {
        top = scene.Root().Create<tesmo::scene3d::DummyCube>("DummyCube1");
        object.Root = top->Create<tesmo::scene3d::DummyCube>("");
        context = tesmo::HostModelLoadContext(host, &object, top);
    }
    tesmo::HostContext host;
    tesmo::scene3d::Scene scene;
    tesmo::scene3d::DummyCube* top = nullptr;
    tesmo::ObjectRecord object;
    tesmo::ModelLoadContext context;
};

void BM_LoadModel300Parts(benchmark::State& state) {
    const std::vector<std::string> lines = ModelLines();
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<LoadScene>();
        state.ResumeTiming();
        const tesmo::ModelLoadResult result = tesmo::LoadModel(scene->context, "", &lines);
        state.PauseTiming();
        if (!result.Ok() || scene->object.PartCount != kParts) {
            state.SkipWithError("the model did not load");
        }
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(BM_LoadModel300Parts)->Unit(benchmark::kMillisecond);

// Baseline: the same lines through the grammar, key lookup and number reading,
// without any scene object.
void BM_ParseModel300Parts(benchmark::State& state) {
    const std::vector<std::string> lines = ModelLines();
    for (auto _ : state) {
        tesmo::ModelNumbers numbers;
        int sections = 0;
        for (const std::string& text : lines) {
            const tesmo::ModelLine line = tesmo::ParseModelLine(text);
            if (line.type == tesmo::ModelLineType::Section) {
                sections += tesmo::LookUpSectionWord(line.word).createsPart;
            } else if (line.type == tesmo::ModelLineType::Key) {
                numbers.Read(line.value);
                benchmark::DoNotOptimize(tesmo::LookUpModelKey(line.word));
            }
        }
        benchmark::DoNotOptimize(numbers);
        if (sections != kParts) {
            state.SkipWithError("the grammar missed sections");
        }
    }
    state.SetItemsProcessed(state.iterations() * kParts);
}
BENCHMARK(BM_ParseModel300Parts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
