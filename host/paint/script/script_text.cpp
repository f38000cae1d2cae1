#include "host/paint/script/script_text.h"

#include "host/paint/fonts/paint_font.h"

namespace tesmo::paint {

namespace {

PaintFont ToPaintFont(const ScriptFont& font) {
    FontRequest request;
    request.face = font.face;
    request.height = HeightFromPoints(font.points);
    request.colour = font.colour;
    return PaintFont(request);
}

}  // namespace

QSize ScriptTextExtent(const ScriptFont& font, std::string_view text) {
    return ToPaintFont(font).TextSize(text);
}

void DrawScriptText(QImage& image, const ScriptFont& font, int x, int y, std::string_view text,
                    std::optional<ColourRef> background) {
    const PaintFont paintFont = ToPaintFont(font);
    if (background) {
        paintFont.DrawOpaque(image, x, y, text, font.colour, *background);
    } else {
        paintFont.Draw(image, x, y, text);
    }
}

}  // namespace tesmo::paint
