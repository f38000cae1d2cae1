/*
 * Paints a vertical run of flat colour bands straight into the picture's bytes. For each band the
 * fill works out a colour by linear steps and its row limits by rounded integer scaling, then
 * hands both to the clipped rectangle fill. The last colour is returned even when nothing could be
 * painted.
 */
#include "host/paint/image/gradient_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "host/paint/image/pixel_format.h"

namespace tesmo::paint {

std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0) {
        return -1;
    }
    // The product is formed in 64 bits, so two 32-bit factors cannot overflow it. Rounding works
    // on magnitudes and the sign is put back afterwards: 1 * 5 / 2 gives (5 + 1) / 2 = 3, and -5 /
    // 2 gives -3.
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t magnitude = (std::llabs(product) + std::llabs(denominator) / 2) /
                                   std::llabs(static_cast<std::int64_t>(denominator));
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<std::int32_t>::max() ||
        result < std::numeric_limits<std::int32_t>::min()) {
        return -1;
    }
    return static_cast<std::int32_t>(result);
}

// Needs bands to be non-zero. From 0 to 255 in 4 bands the step is 63.75, so a channel takes 0,
// 64, 128 and 191; under the default rounding mode the exact half 127.5 goes to the even 128.
ColourRef GradientBandColour(ColourRef start, ColourRef end, int band, int bands) {
    const auto channel = [&](int from, int to) {
        const double step = static_cast<double>(to - from) / bands;
        return static_cast<int>(std::nearbyint(from + band * step));
    };
    return MakeColourRef(channel(RedOf(start), RedOf(end)), channel(GreenOf(start), GreenOf(end)),
                         channel(BlueOf(start), BlueOf(end)));
}

void FillRows(QImage& image, int left, int top, int right, int bottom, ColourRef colour) {
    // Clipping comes before any address is computed, so negative or oversized limits never reach
    // scanLine. A null picture has no width and leaves at the empty check.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width());
    bottom = std::min(bottom, image.height());
    if (left >= right || top >= bottom) {
        return;
    }
    const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(RedOf(colour)),
                                 static_cast<std::uint8_t>(GreenOf(colour)),
                                 static_cast<std::uint8_t>(BlueOf(colour))};
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* px = image.scanLine(y) + 3 * left;
        for (int x = left; x < right; ++x, px += 3) {
            px[0] = rgb[0];
            px[1] = rgb[1];
            px[2] = rgb[2];
        }
    }
}

ColourRef GradientFill(QImage& image, const QRect& rect, ColourRef start, ColourRef end,
                       int bands) {
    if (bands < 1) {
        return start;
    }
    bands = std::min(bands, kMaxGradientBands);
    // QRect's right and bottom are inclusive; the band rectangles are not.
    const int left = rect.left();
    const int right = rect.left() + rect.width();
    const int height = rect.height();
    const bool paintable = !image.isNull() && image.format() == kPaintFormat;
    ColourRef colour = start;
    for (int i = 0; i < bands; ++i) {
        colour = GradientBandColour(start, end, i, bands);
        if (paintable) {
            // A band ends on the same expression the next one starts with, so there are no gaps or
            // overlaps. Height 10 in 4 bands gives limits 0, 3, 5, 8, 10; with more bands than
            // rows some are empty and FillRows skips them.
            FillRows(image, left, MulDiv(i, height, bands), right, MulDiv(i + 1, height, bands),
                     colour);
        }
    }
    return colour;
}

}  // namespace tesmo::paint
