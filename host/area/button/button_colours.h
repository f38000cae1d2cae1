#pragma once
// The colours of a picture button and the named colour sets it can take.
// Colours are kept as the skin and settings files store them, 0x00BBGGRR with
// red in the low byte, so a value read back compares exactly with the one set.

#include <QColor>

#include <cstdint>

namespace tesmo {

// A colour with red in the low byte, green in the second, blue in the third.
using WindowsColour = std::uint32_t;

constexpr WindowsColour WindowsColourFromRgb(int red, int green, int blue) {
    return static_cast<WindowsColour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
QColor QColorFromWindows(WindowsColour colour);
WindowsColour WindowsColourFromQColor(const QColor& colour);

// The colours of one look of the button. Only Face, Grad and Text are
// painted; the others are kept for whoever styles the button.
struct StateColours {
    WindowsColour Face = 0;
    WindowsColour Grad = 0;
    WindowsColour Dark = 0;
    WindowsColour Light = 0;
    WindowsColour Border = 0;
    WindowsColour Text = 0;

    friend bool operator==(const StateColours&, const StateColours&) = default;
};

struct ButtonColours {
    StateColours Normal;
    StateColours Over;
    StateColours Down;
    StateColours Disabled;
    WindowsColour FocusRect = 0;

    friend bool operator==(const ButtonColours&, const ButtonColours&) = default;
};

// The "Neo" sets paint a gradient from Face to Grad; the plain ones paint no
// gradient. Custom is whatever the colours were last set to.
enum class ButtonColourScheme {
    NeoDesert,
    NeoSky,
    NeoGrass,
    NeoSilver,
    NeoRose,
    NeoSun,
    Desert,
    Grass,
    Sky,
    Sun,
    Rose,
    Silver,
    Custom
};

bool SchemeHasGradient(ButtonColourScheme scheme);

// Puts the scheme's colours into colours. A plain scheme leaves the four
// Grad colours as they were (it paints none of them); Custom changes nothing.
void ApplyColourScheme(ButtonColourScheme scheme, ButtonColours& colours);

}  // namespace tesmo
