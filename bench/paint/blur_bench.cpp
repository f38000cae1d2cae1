// GaussianBlur against the plain double-precision separable loop it must
// match. Each run first checks that both give the same bytes.

#include <benchmark/benchmark.h>

#include <random>

#include "host/paint/image/gaussian_blur.h"
#include "host/paint/image/pixel_format.h"

namespace tesmo::paint {
namespace {

constexpr double kRadius = 9;

// The size seeds the generator, so one size gives the same picture on each run and both benchmarks
// blur equal input.
QImage Noise(int size) {
    std::mt19937 random(static_cast<std::uint32_t>(size));
    QImage image(size, size, kPaintFormat);
    for (int y = 0; y < size; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int i = 0; i < 3 * size; ++i) {
            row[i] = static_cast<std::uint8_t>(random());
        }
    }
    return image;
}

template <void (*Blur)(QImage&, double)>
void BM_Blur(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const QImage source = Noise(size);
    QImage fast = source;
    QImage plain = source;
    GaussianBlur(fast, kRadius);
    GaussianBlurStraightforward(plain, kRadius);
    // Compared before the timing loop, so the check adds nothing to the measured time; a mismatch
    // ends the benchmark with an error and no timing.
    if (fast != plain) {
        state.SkipWithError("GaussianBlur differs from the straightforward loop");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QImage image = source;
        // Assigning a QImage only shares its pixels. The copy is forced here, with the clock
        // stopped, or the first write to the image would make it inside the measured part.
        image.detach();
        state.ResumeTiming();
        Blur(image, kRadius);
        benchmark::DoNotOptimize(image.constBits());
    }
    const double megapixels = static_cast<double>(size) * size / 1e6;
    // kIsRate divides the total by the measured seconds, wall time here: 100 runs at size 1024
    // make 104.9 megapixels, so 2 s of them show as about 52.4.
    state.counters["MP/s"] = benchmark::Counter(
        megapixels * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_TEMPLATE(BM_Blur, GaussianBlur)
    ->Name("GaussianBlur/r9")
    ->Arg(250)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_Blur, GaussianBlurStraightforward)
    ->Name("StraightforwardBaseline/r9")
    ->Arg(250)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tesmo::paint

BENCHMARK_MAIN();
