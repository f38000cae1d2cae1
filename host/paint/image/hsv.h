#pragma once
// RGB <-> HSV in the hexcone model, and the hue shift the skins use.

#include <QImage>

namespace tesmo::paint {

// Hue in degrees [0, 360) or NaN for greys, saturation 0..1, value on the
// scale of the RGB inputs.
struct Hsv {
    float hue = 0;
    float saturation = 0;
    float value = 0;
};

// Converts red, green, blue (any common scale, e.g. 0..255) to HSV.
Hsv RgbToHsv(float r, float g, float b);

// Converts HSV back to red, green, blue. When the hue is NaN all three become
// the value. When the hue is defined but the saturation lies in [0, 0.0002], or the
// hue's sector falls outside 0..5, r, g and b are left as they were.
void HsvToRgb(const Hsv& hsv, float& r, float& g, float& b);

// `HueShift`: converts the picture to the painting format and turns the hue
// of every coloured pixel by `degrees`; a hue past 359 has 359 taken off, a
// negative one stops at 0. Greys keep their colour.
void HueShift(QImage& image, float degrees);

}  // namespace tesmo::paint
