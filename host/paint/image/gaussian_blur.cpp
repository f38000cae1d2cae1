#include "host/paint/image/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/paint/image/pixel_format.h"

// The fast blur sums in single precision, four outputs at a time, and rounds
// the result to a byte. The single-precision sum differs from the exact
// double-precision one by a tiny, bounded amount, so the rounded byte is the
// same unless the sum lies within that bound of a half. Those few values are
// summed again exactly as the straightforward loop does, which makes the two
// implementations agree byte for byte.

namespace tesmo::paint {
namespace {

constexpr int kKernelHalf = 100;
constexpr double kTrimTotal = 1.0 / 510.0;  // half a grey level of 255

using V4f = float __attribute__((vector_size(16)));
using V4i = std::int32_t __attribute__((vector_size(16)));

V4f LoadV4(const float* p) {
    V4f v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Channel sum to byte: below 0 gives 0, from 255 on gives 255, otherwise the
// nearest integer with halves going to the even neighbour.
std::uint8_t SumToByte(double x) {
    if (x < 0) {
        return 0;
    }
    if (x >= 255) {
        return 255;
    }
    return static_cast<std::uint8_t>(std::nearbyint(x));
}

// The exact sum for one output: sum of w(n) * value(at - n), n = -reach..reach,
// in that order, positions clamped to [0, count). valueAt(i) reads element i.
template <typename ValueAt>
double ExactSum(const BlurKernel& kernel, int at, int count, ValueAt valueAt) {
    double sum = 0;
    for (int n = -kernel.reach; n <= kernel.reach; ++n) {
        const int pos = std::clamp(at - n, 0, count - 1);
        sum += static_cast<double>(kernel.weights[n + kernel.reach]) * valueAt(pos);
    }
    return sum;
}

bool IsBlurrable(const QImage& image, double radius) {
    if (image.isNull()) {
        return false;
    }
    if (image.format() != kPaintFormat) {
        throw BlurFormatError();
    }
    return radius > 0;
}

// Margin around a half within which the single-precision sum is not trusted.
float UncertainMargin(const BlurKernel& kernel) {
    const int terms = 2 * kernel.reach + 1;
    // Recursive float summation of `terms` products of weights (sum 1) and
    // bytes (<= 255) errs by at most terms * 255 * 2^-24; twice that, plus the
    // rounding of adding 0.5 near 256, leaves room for the double sum's error.
    return static_cast<float>((terms + 2) * 255.0 * std::ldexp(1.0, -23) + std::ldexp(1.0, -14));
}

// Rounds `count` single-precision sums to bytes. Values within the margin of a
// half are recomputed by exact(i).
template <typename Exact>
void StoreRounded(const float* sums, int count, float margin, std::uint8_t* out, Exact exact) {
    int i = 0;
    const V4f half = {0.5f, 0.5f, 0.5f, 0.5f};
    for (; i + 4 <= count; i += 4) {
        const V4f shifted = LoadV4(sums + i) + half;
        V4i whole = __builtin_convertvector(shifted, V4i);  // sums are >= 0: truncation floors
        const V4f frac = shifted - __builtin_convertvector(whole, V4f);
        const V4i risky = (frac < margin) | (frac > 1.0f - margin);
        for (int lane = 0; lane < 4; ++lane) {
            if (risky[lane]) {
                out[i + lane] = SumToByte(exact(i + lane));
            } else {
                out[i + lane] = static_cast<std::uint8_t>(std::clamp(whole[lane], 0, 255));
            }
        }
    }
    for (; i < count; ++i) {
        const float shifted = sums[i] + 0.5f;
        const int whole = static_cast<int>(shifted);
        const float frac = shifted - static_cast<float>(whole);
        out[i] = (frac < margin || frac > 1.0f - margin)
                     ? SumToByte(exact(i))
                     : static_cast<std::uint8_t>(std::clamp(whole, 0, 255));
    }
}

// Blurs every row of the picture in place.
void BlurRows(QImage& image, const BlurKernel& kernel, float margin) {
    const int width = image.width();
    const int reach = kernel.reach;
    const int values = 3 * width;
    const int taps = 2 * reach + 1;
    // Row with `reach` replicated edge pixels on each side and room for a last
    // partial group of four.
    std::vector<float> padded(static_cast<std::size_t>(3 * (width + 2 * reach) + 16), 0.0f);
    std::vector<float> sums(static_cast<std::size_t>(values + 16));
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int i = 0; i < width + 2 * reach; ++i) {
            const std::uint8_t* px = row + 3 * std::clamp(i - reach, 0, width - 1);
            padded[3 * i] = px[0];
            padded[3 * i + 1] = px[1];
            padded[3 * i + 2] = px[2];
        }
        // Output value m (pixel m / 3) is the sum over j of weight j times
        // padded[m + 3 j]; the kernel is symmetric, so j runs either way.
        // Sixteen outputs at a time in four independent sums, so the adds
        // of one do not wait for those of another.
        for (int m = 0; m < values; m += 16) {
            const float* base = padded.data() + m;
            const float* centre = base + 3 * reach;
            const float middle = kernel.weights[reach];
            V4f acc0 = middle * LoadV4(centre);
            V4f acc1 = middle * LoadV4(centre + 4);
            V4f acc2 = middle * LoadV4(centre + 8);
            V4f acc3 = middle * LoadV4(centre + 12);
            // Symmetric weights: pixels at equal distance share one multiply.
            for (int j = 0; j < reach; ++j) {
                const float w = kernel.weights[j];
                const float* left = base + 3 * j;
                const float* right = base + 3 * (taps - 1 - j);
                acc0 += w * (LoadV4(left) + LoadV4(right));
                acc1 += w * (LoadV4(left + 4) + LoadV4(right + 4));
                acc2 += w * (LoadV4(left + 8) + LoadV4(right + 8));
                acc3 += w * (LoadV4(left + 12) + LoadV4(right + 12));
            }
            std::memcpy(sums.data() + m, &acc0, sizeof acc0);
            std::memcpy(sums.data() + m + 4, &acc1, sizeof acc1);
            std::memcpy(sums.data() + m + 8, &acc2, sizeof acc2);
            std::memcpy(sums.data() + m + 12, &acc3, sizeof acc3);
        }
        StoreRounded(sums.data(), values, margin, row, [&](int m) {
            const int channel = m % 3;
            return ExactSum(kernel, m / 3, width, [&](int pos) {
                return static_cast<double>(padded[3 * (pos + reach) + channel]);
            });
        });
    }
}

// Blurs every column of the picture in place, working along whole rows so the
// memory is read in order.
void BlurColumns(QImage& image, const BlurKernel& kernel, float margin) {
    const int width = image.width();
    const int height = image.height();
    const int reach = kernel.reach;
    const int values = 3 * width;
    const int stride = (values + 7) & ~7;
    std::vector<float> plane(static_cast<std::size_t>(stride) * height, 0.0f);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = image.constScanLine(y);
        float* dst = plane.data() + static_cast<std::size_t>(y) * stride;
        for (int m = 0; m < values; ++m) {
            dst[m] = row[m];
        }
    }
    std::vector<const float*> sources(static_cast<std::size_t>(2 * reach + 1));
    std::vector<float> sums(static_cast<std::size_t>(stride));
    constexpr int kBlock = 16;
    for (int y = 0; y < height; ++y) {
        for (int n = -reach; n <= reach; ++n) {
            const int from = std::clamp(y - n, 0, height - 1);
            sources[n + reach] = plane.data() + static_cast<std::size_t>(from) * stride;
        }
        for (int m = 0; m < stride; m += kBlock) {
            const int lanes = std::min(kBlock, stride - m);
            const float middle = kernel.weights[reach];
            const float* centre = sources[reach] + m;
            V4f acc0 = middle * LoadV4(centre);
            V4f acc1 = middle * LoadV4(centre + 4);
            V4f acc2 = {0, 0, 0, 0};
            V4f acc3 = acc2;
            if (lanes > 8) {
                acc2 = middle * LoadV4(centre + 8);
                acc3 = middle * LoadV4(centre + 12);
            }
            // Symmetric weights: rows at equal distance share one multiply.
            for (int j = 0; j < reach; ++j) {
                const float w = kernel.weights[j];
                const float* above = sources[j] + m;
                const float* below = sources[2 * reach - j] + m;
                acc0 += w * (LoadV4(above) + LoadV4(below));
                acc1 += w * (LoadV4(above + 4) + LoadV4(below + 4));
                if (lanes > 8) {
                    acc2 += w * (LoadV4(above + 8) + LoadV4(below + 8));
                    acc3 += w * (LoadV4(above + 12) + LoadV4(below + 12));
                }
            }
            std::memcpy(sums.data() + m, &acc0, sizeof acc0);
            std::memcpy(sums.data() + m + 4, &acc1, sizeof acc1);
            if (lanes > 8) {
                std::memcpy(sums.data() + m + 8, &acc2, sizeof acc2);
                std::memcpy(sums.data() + m + 12, &acc3, sizeof acc3);
            }
        }
        StoreRounded(sums.data(), values, margin, image.scanLine(y), [&](int m) {
            return ExactSum(kernel, y, height, [&](int pos) {
                return static_cast<double>(plane[static_cast<std::size_t>(pos) * stride + m]);
            });
        });
    }
}

}  // namespace

BlurKernel MakeBlurKernel(double radius) {
    BlurKernel kernel;
    if (!(radius > 0)) {
        kernel.weights = {1.0f};
        return kernel;
    }
    float all[2 * kKernelHalf + 1];
    float sum = 0;
    for (int j = -kKernelHalf; j <= kKernelHalf; ++j) {
        const double t = j / radius;
        all[j + kKernelHalf] = static_cast<float>(std::exp(-t * t / 2));
        sum += all[j + kKernelHalf];
    }
    for (float& w : all) {
        w /= sum;
    }
    // Drop the outer weights whose pairs together stay below half a grey level.
    float total = 0;
    int k = kKernelHalf;
    while (total < kTrimTotal && k > 1) {
        total += 2 * all[k + kKernelHalf];
        --k;
    }
    kernel.reach = k;
    kernel.weights.assign(all + kKernelHalf - k, all + kKernelHalf + k + 1);
    float kept = 0;
    for (float w : kernel.weights) {
        kept += w;
    }
    for (float& w : kernel.weights) {
        w /= kept;
    }
    return kernel;
}

void GaussianBlur(QImage& image, double radius) {
    if (!IsBlurrable(image, radius)) {
        return;
    }
    const BlurKernel kernel = MakeBlurKernel(radius);
    const float margin = UncertainMargin(kernel);
    BlurRows(image, kernel, margin);
    BlurColumns(image, kernel, margin);
}

void GaussianBlurStraightforward(QImage& image, double radius) {
    if (!IsBlurrable(image, radius)) {
        return;
    }
    const BlurKernel kernel = MakeBlurKernel(radius);
    const int width = image.width();
    const int height = image.height();
    std::vector<std::uint8_t> line(static_cast<std::size_t>(3 * std::max(width, height)));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        std::copy(row, row + 3 * width, line.begin());
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                row[3 * x + c] = SumToByte(ExactSum(kernel, x, width, [&](int pos) {
                    return static_cast<double>(line[3 * pos + c]);
                }));
            }
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* px = image.constScanLine(y) + 3 * x;
            std::copy(px, px + 3, line.begin() + 3 * y);
        }
        for (int y = 0; y < height; ++y) {
            std::uint8_t* px = image.scanLine(y) + 3 * x;
            for (int c = 0; c < 3; ++c) {
                px[c] = SumToByte(ExactSum(kernel, y, height, [&](int pos) {
                    return static_cast<double>(line[3 * pos + c]);
                }));
            }
        }
    }
}

}  // namespace tesmo::paint
