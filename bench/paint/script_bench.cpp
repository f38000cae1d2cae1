// Running the clock face's drawing script, 274 lines of rings and ticks on a
// 400 x 400 gradient, against a script that only sizes the same surface and
// lays its gradient (the cost of the surface alone).

#include <benchmark/benchmark.h>

#include <QString>

#include "host/paint/script/drawing_script.h"
#include "host/paint/script/script_file.h"
#include "shared/protocol/copy_data.h"

namespace tesmo::paint {
namespace {

constexpr const char* kClockParameters = "ppr1=no;ppr2=yes;ppr3=yes";

void RunScript(benchmark::State& state, const std::vector<std::string>& lines) {
    for (auto _ : state) {
        const ScriptRunResult run =
            RunDrawingScript(lines, kClockParameters, QImage(), [](int) { return 0; });
        if (!run.Ok()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(run.canvas.constBits());
    }
}

std::vector<std::string> ClockFaceLines() {
    const auto text = ReadScriptFile(QString(TESMO_SOURCE_DIR) + "/assets/clockT1r.dat");
    return text ? protocol::SplitCopyDataLines(*text) : std::vector<std::string>();
}

void ClockFace(benchmark::State& state) {
    const std::vector<std::string> lines = ClockFaceLines();
    if (lines.size() < 3) {
        state.SkipWithError("assets/clockT1r.dat not read");
        return;
    }
    RunScript(state, lines);
}

void SurfaceBaseline(benchmark::State& state) {
    std::vector<std::string> lines = ClockFaceLines();
    if (lines.size() < 3) {
        state.SkipWithError("assets/clockT1r.dat not read");
        return;
    }
    lines.resize(2);
    RunScript(state, lines);
}

BENCHMARK(ClockFace)->Unit(benchmark::kMillisecond);
BENCHMARK(SurfaceBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tesmo::paint
