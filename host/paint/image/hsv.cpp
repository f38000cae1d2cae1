#include "host/paint/image/hsv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "host/paint/image/pixel_format.h"

namespace tesmo::paint {

Hsv RgbToHsv(float r, float g, float b) {
    Hsv out;
    out.v = std::max({r, g, b});
    const float delta = out.v - std::min({r, g, b});
    out.s = out.v == 0 ? 0.0f : delta / out.v;
    if (out.s == 0) {
        out.h = std::numeric_limits<float>::quiet_NaN();
        return out;
    }
    if (r == out.v) {
        out.h = 60 * (g - b) / delta;
    } else if (g == out.v) {
        out.h = 120 + 60 * (b - r) / delta;
    } else {
        out.h = 240 + 60 * (r - g) / delta;
    }
    if (out.h < 0) {
        out.h += 360;
    }
    return out;
}

void HsvToRgb(const Hsv& hsv, float& r, float& g, float& b) {
    if (std::isnan(hsv.h)) {
        r = g = b = hsv.v;
        return;
    }
    if (std::fabs(hsv.s - 0.0001f) <= 0.0001f) {
        return;
    }
    const float hue = hsv.h == 360 ? 0.0f : hsv.h;
    const float h = hue / 60;
    const float whole = std::trunc(h);
    if (!(whole >= 0 && whole <= 5)) {
        return;
    }
    const float f = h - whole;
    const float v = hsv.v;
    const float p = v * (1 - hsv.s);
    const float q = v * (1 - hsv.s * f);
    const float t = v * (1 - hsv.s * (1 - f));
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
        return static_cast<std::uint8_t>(std::clamp(std::nearbyint(x), 0.0f, 255.0f));
    };
    for (int y = 0; y < result.height(); ++y) {
        std::uint8_t* px = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x, px += 3) {
            float r = px[0];
            float g = px[1];
            float b = px[2];
            Hsv hsv = RgbToHsv(r, g, b);
            if (std::isnan(hsv.h)) {
                continue;
            }
            hsv.h += degrees;
            if (hsv.h > 359) {
                hsv.h -= 359;
            }
            if (hsv.h < 0) {
                hsv.h = 0;
            }
            HsvToRgb(hsv, r, g, b);
            px[0] = toByte(r);
            px[1] = toByte(g);
            px[2] = toByte(b);
        }
    }
    image = result;
}

}  // namespace tesmo::paint
