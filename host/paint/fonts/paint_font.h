#pragma once
// Fonts as the system's pictures expect them: Windows face names resolved to
// font files shipped with the distribution, heights given as character cell
// heights, 8-bit text, and text placed by the top-left corner of its cell.
// Text is drawn without anti-aliasing so a picture is the same on every run.
// Needs a QGuiApplication.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <string>
#include <string_view>

#include "host/paint/image/colour_ref.h"

namespace tesmo::paint {

// What a font is asked for, in the terms the system's formats use.
struct FontRequest {
    std::string face = "Times New Roman";
    // > 0: the character cell height (ascent + descent) in pixels;
    // < 0: the em height in pixels (-height), as a size in points gives;
    // 0: the default, 15 pixels of cell height. Limited to 4096 either way.
    int height = 15;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    ColourRef colour = 0;
};

// The height of a font given in points on a 96 dots-per-inch canvas
// (an em height, so negative).
int HeightFromPoints(int points);

// How an 8-bit code of a face turns into the character drawn.
enum class FaceEncoding {
    Ansi,       // Windows-1252 text
    SymbolSet,  // the symbol font's own codes, drawn as they are
    Wingdings,  // picture codes mapped to the Unicode characters they show
};

// A face name resolved to an installed family.
struct ResolvedFace {
    QString family;
    FaceEncoding encoding = FaceEncoding::Ansi;
    bool forceBold = false;
};

// Resolves a Windows face name (compared without regard to case).
ResolvedFace ResolveFace(std::string_view face);

// Registers the font files the faces resolve to (and the Windows-compatible
// ones when installed). Safe to call more than once.
void RegisterPaintFonts();

// One font ready to measure and draw 8-bit text.
class PaintFont {
public:
    explicit PaintFont(const FontRequest& request = FontRequest());

    const FontRequest& Request() const { return request_; }
    const QFont& QtFont() const { return font_; }

    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    // Ascent plus descent: the height of every line of text.
    int CellHeight() const { return ascent_ + descent_; }

    // The characters that 8-bit text shows in this face.
    QString Convert(std::string_view text) const;

    int TextWidth(std::string_view text) const;
    // Width of the text and the cell height.
    QSize TextSize(std::string_view text) const;

    // Draws the text with its cell's top-left corner at (left, top), with a
    // transparent background, in the font's colour or the one given.
    void Draw(QImage& canvas, int left, int top, std::string_view text) const;
    void Draw(QImage& canvas, int left, int top, std::string_view text, ColourRef colour) const;
    void Draw(QPainter& painter, int left, int top, std::string_view text, ColourRef colour) const;

    // Draws the text over its cell filled with `background`.
    void DrawOpaque(QImage& canvas, int left, int top, std::string_view text, ColourRef colour,
                    ColourRef background) const;

private:
    FontRequest request_;
    ResolvedFace face_;
    QFont font_;
    int ascent_ = 0;
    int descent_ = 0;
};

}  // namespace tesmo::paint
