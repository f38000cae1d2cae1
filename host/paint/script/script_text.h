#pragma once
// Text as drawing scripts write it: 8-bit text in a named face at a size in
// points, placed by the top-left corner of its cell, without anti-aliasing.

#include <optional>
#include <string>
#include <string_view>

#include <QImage>
#include <QSize>

#include "host/paint/fonts/paint_font.h"
#include "host/paint/image/colour_ref.h"

namespace tesmo::paint {

// The face and size a run starts with, before any `textfnt`.
inline constexpr std::string_view kDefaultScriptFace = "Arial";
inline constexpr int kDefaultScriptPoints = 8;

// Measures and writes texts in the run's current font. The font is built once per
// face and size, since grids may write a label in every one of many cells.
class ScriptTextWriter {
public:
    ScriptTextWriter();

    // Changes the font; the size is in points (a negative size is a cell height
    // in points, as on the original canvas).
    void SetFont(const std::string& face, int points);

    // Width (advance) and height (cell) of the text.
    QSize Extent(std::string_view text) const;

    // Writes the text with its cell's top-left corner at (x, y). With a background
    // colour the text's cell is filled with it first; without one only the glyphs
    // are drawn. A text that cannot reach the image is skipped.
    void Draw(QImage& image, int x, int y, std::string_view text, ColourRef colour,
              std::optional<ColourRef> background) const;

private:
    PaintFont font_;
};

}  // namespace tesmo::paint
