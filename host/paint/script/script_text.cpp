/*
 * Keeps one built font and uses it both to measure and to draw, so both work from the same face
 * and size. Changing the font replaces it for the calls that follow.
 */
#include "host/paint/script/script_text.h"

namespace tesmo::paint {

namespace {

PaintFont MakeFont(const std::string& face, int points) {
    FontRequest request;
    request.face = face;
    request.height = HeightFromPoints(points);
    return PaintFont(request);
}

}  // namespace

ScriptTextWriter::ScriptTextWriter()
    : font_(MakeFont(std::string(kDefaultScriptFace), kDefaultScriptPoints)) {}

void ScriptTextWriter::SetFont(const std::string& face, int points) {
    font_ = MakeFont(face, points);
}

QSize ScriptTextWriter::Extent(std::string_view text) const {
    return font_.TextSize(text);
}

void ScriptTextWriter::Draw(QImage& image, int x, int y, std::string_view text, ColourRef colour,
                            std::optional<ColourRef> background) const {
    if (image.isNull() || text.empty()) {
        return;
    }
    // Glyphs may overhang their advance a little (italics); a cell height of slack
    // on every side keeps such overhangs.
    const QSize extent = Extent(text);
    const int slack = font_.CellHeight();
    // A 40 by 12 text at (0, 0) with a cell height of 12 reaches from (-12, -12) over 64 by 36
    // pixels.
    const QRect reach(x - slack, y - slack, extent.width() + 2 * slack,
                      extent.height() + 2 * slack);
    // A text wholly outside leaves the image untouched, background cell included.
    if (!reach.intersects(image.rect())) {
        return;
    }
    if (background) {
        font_.DrawOpaque(image, x, y, text, colour, *background);
    } else {
        font_.Draw(image, x, y, text, colour);
    }
}

}  // namespace tesmo::paint
