#pragma once
// The three skins Tesmo ships: "default" (sky blue on blue bars), "skin1"
// (amber on walnut bars) and "skin2" (silver on slate bars). Each is painted
// from three small source pictures (normal, pointer over, pressed) that are
// drawn here, so a first start needs no picture files to make them.

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <string_view>

namespace tesmo {

// The folder names of the built-in skins, in the order they are made.
inline constexpr std::array<std::string_view, 3> kBuiltInSkinNames = {"default", "skin1", "skin2"};

enum class SkinFaceState { Normal, Over, Pressed };

// The source picture of a built-in skin (0, 1, 2 as in kBuiltInSkinNames) for
// one state: 24 x 20, a rounded button on the colour its bars take, so its
// top-left pixel is the bar colour.
QImage BuiltInSkinSource(int skin, SkinFaceState state);

// The colour the bars of a built-in skin take.
QColor BuiltInSkinBarColour(int skin);

// Makes skinsFolder/<name>/ for each built-in skin whose folder lacks the
// settings button's normal face, and paints its 33 faces there. Returns false
// when a folder or a face could not be written.
bool MakeMissingBuiltInSkins(const QString& skinsFolder);

}  // namespace tesmo
