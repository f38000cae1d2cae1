// Rendering the overlays a clock and a calculator send most often: in memory,
// and saved to a BMP file as the host does, against writing a blank bitmap of
// the same size (the cost of the file alone). TMPDIR picks the folder.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "host/paint/image/bmp_file.h"
#include "host/paint/image/pixel_format.h"
#include "host/paint/overlay/text_overlay.h"

namespace tesmo::paint {
namespace {

// The clock's digital display and the calculator's square-root key.
constexpr const char* kClockDisplay =
    " 12:45|>fn:Arial|fs:44|x:115|y:44|fc:0|ft:b|fa:c|bt:zf|bc:15921906|bd:8421504";
constexpr const char* kCalculatorKey =
    "\xD6|>x:48|y:48|fn:Symbol|fs:46|ft:b|fa:c|sh:1|bt:z|bc:16777215|bd:12632256";

void RenderOverlay(benchmark::State& state, const char* overlayText) {
    QTemporaryDir dir;
    const QString path = dir.filePath("overlay.bmp");
    for (auto _ : state) {
        if (!RenderTextOverlay(overlayText, path)) {
            state.SkipWithError("overlay not written");
            return;
        }
    }
}

void RenderOnly(benchmark::State& state, const char* overlayText) {
    const OverlayText parsed = ParseOverlayText(overlayText);
    for (auto _ : state) {
        const QImage image = RenderTextOverlay(parsed);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void WriteBlank(benchmark::State& state, int width, int height) {
    QTemporaryDir dir;
    const QString path = dir.filePath("blank.bmp");
    for (auto _ : state) {
        if (!WriteBmp24(MakeCanvas(width, height), path)) {
            state.SkipWithError("bitmap not written");
            return;
        }
    }
}

BENCHMARK_CAPTURE(RenderOverlay, ClockDisplay, kClockDisplay)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderOverlay, CalculatorKey, kCalculatorKey)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderOnly, ClockDisplay, kClockDisplay)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderOnly, CalculatorKey, kCalculatorKey)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WriteBlank, BlankBmpBaseline115x44, 115, 44)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WriteBlank, BlankBmpBaseline48x48, 48, 48)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tesmo::paint
