#pragma once
// Text as drawing scripts write it: 8-bit text in a named face at a size in
// points, placed by the top-left corner of its cell, without anti-aliasing.

#include <optional>
#include <string>
#include <string_view>

#include <QImage>
#include <QSize>

#include "host/paint/image/colour_ref.h"

namespace tesmo::paint {

// The canvas font of a script run.
struct ScriptFont {
    std::string face;
    int points = 0;
    ColourRef colour = 0;
};

// The face and size a run starts with, before any `textfnt`.
inline constexpr std::string_view kDefaultScriptFace = "Arial";
inline constexpr int kDefaultScriptPoints = 8;

// Width (advance) and height (cell) of the text in the font.
QSize ScriptTextExtent(const ScriptFont& font, std::string_view text);

// Writes the text with its cell's top-left corner at (x, y). With a background
// colour the text's cell is filled with it first; without one only the glyphs
// are drawn.
void DrawScriptText(QImage& image, const ScriptFont& font, int x, int y, std::string_view text,
                    std::optional<ColourRef> background);

}  // namespace tesmo::paint
