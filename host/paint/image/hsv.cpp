/*
 * Rotates the hue of a picture by taking each pixel to hue, saturation and value and back. Value
 * keeps the scale of the input channels, here 0 to 255, while hue is in degrees and saturation
 * runs from 0 to 1. A NaN hue marks greys, and both the pixel loop and the backward conversion
 * test for it.
 */
#include "host/paint/image/hsv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "host/paint/image/pixel_format.h"

namespace tesmo::paint {

Hsv RgbToHsv(float r, float g, float b) {
    Hsv out;
    out.value = std::max({r, g, b});
    const float delta = out.value - std::min({r, g, b});
    out.saturation = out.value == 0 ? 0.0f : delta / out.value;
    if (out.saturation == 0) {
        out.hue = std::numeric_limits<float>::quiet_NaN();
        return out;
    }
    // Exact comparison works because value is a copy of one channel. For (255, 0, 128) red leads,
    // 60 * -128 / 255 gives about -30.1, and the wrap below makes it 329.9.
    if (r == out.value) {
        out.hue = 60 * (g - b) / delta;
    } else if (g == out.value) {
        out.hue = 120 + 60 * (b - r) / delta;
    } else {
        out.hue = 240 + 60 * (r - g) / delta;
    }
    if (out.hue < 0) {
        out.hue += 360;
    }
    return out;
}

void HsvToRgb(const Hsv& hsv, float& r, float& g, float& b) {
    if (std::isnan(hsv.hue)) {
        r = g = b = hsv.value;
        return;
    }
    // With almost no saturation the outputs are left untouched, so r, g and b must hold usable
    // colours on entry. HueShift passes the pixel's own channels, which then survive unchanged.
    if (std::fabs(hsv.saturation - 0.0001f) <= 0.0001f) {
        return;
    }
    // 360 would fall in a sector numbered 6, outside the six handled below, so it is folded to 0.
    const float hue = hsv.hue == 360 ? 0.0f : hsv.hue;
    const float h = hue / 60;
    const float whole = std::trunc(h);
    if (!(whole >= 0 && whole <= 5)) {
        return;
    }
    // f is the position inside the 60-degree sector. Hue 90, saturation 1 and value 200 give
    // sector 1 and f = 0.5, so p = 0, q = 100 and the result is (100, 200, 0).
    const float f = h - whole;
    const float v = hsv.value;
    const float p = v * (1 - hsv.saturation);
    const float q = v * (1 - hsv.saturation * f);
    const float t = v * (1 - hsv.saturation * (1 - f));
    switch (static_cast<int>(whole)) {
        case 0:
            r = v;
            g = t;
            b = p;
            break;
        case 1:
            r = q;
            g = v;
            b = p;
            break;
        case 2:
            r = p;
            g = v;
            b = t;
            break;
        case 3:
            r = p;
            g = q;
            b = v;
            break;
        case 4:
            r = t;
            g = p;
            b = v;
            break;
        default:
            r = v;
            g = p;
            b = q;
            break;
    }
}

void HueShift(QImage& image, float degrees) {
    QImage result = ToPaintFormat(image);
    const auto toByte = [](float x) {
        // Clamping precedes the cast because converting an out-of-range float to a byte is
        // undefined.
        return static_cast<std::uint8_t>(std::clamp(std::nearbyint(x), 0.0f, 255.0f));
    };
    for (int y = 0; y < result.height(); ++y) {
        std::uint8_t* px = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x, px += 3) {
            float r = px[0];
            float g = px[1];
            float b = px[2];
            Hsv hsv = RgbToHsv(r, g, b);
            if (std::isnan(hsv.hue)) {
                continue;
            }
            hsv.hue += degrees;
            if (hsv.hue > 359) {
                hsv.hue -= 359;
            }
            if (hsv.hue < 0) {
                hsv.hue = 0;
            }
            HsvToRgb(hsv, r, g, b);
            px[0] = toByte(r);
            px[1] = toByte(g);
            px[2] = toByte(b);
        }
    }
    // The caller's picture is replaced only here, so it takes on the painting format whatever
    // format it came in.
    image = result;
}

}  // namespace tesmo::paint
