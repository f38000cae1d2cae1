#pragma once
// Text overlays: one line of text rendered into a small 24-bit texture, with
// the look described by settings after the text ("12:30|>fn:Arial|fs:44").

#include <QImage>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/paint/image/colour_ref.h"

namespace tesmo::paint {

// An overlay text read into its fields: the text before the last "|>", and
// the "key:value" settings after it, separated by "|".
struct OverlayText {
    std::string text;
    int width = 0;                         // x: bitmap width; 0 or less: automatic
    int height = 0;                        // y: bitmap height; 0 or less: automatic
    std::string face = "Times New Roman";  // fn
    int fontHeight = 15;                   // fs: character cell height in pixels
    ColourRef fontColour = 0;              // fc
    std::string fontType;                  // ft: "b" bold, "i" italic, "o" outline
    std::string align;                     // fa: "c" centred, "r" right (wins)
    std::string background;                // bt, all entries joined: "z" fill, "f" frame
    ColourRef backColour = 0xFFFFFF;       // bc (also sets gradientEnd)
    ColourRef gradientEnd = 0xFFFFFF;      // bd
    bool shadow = false;                   // sh with any non-empty value
};

// Largest bitmap side an overlay is given, and the most pixels its bitmap
// holds, so a stray size can neither exhaust memory nor keep the host painting
// for seconds (a shadow blurs every pixel). A size over the pixel limit is
// scaled down to fit, keeping its proportions.
inline constexpr int kMaxOverlaySide = 4096;
inline constexpr std::int64_t kMaxOverlayPixels = std::int64_t{1024} * 1024;

// Reads an overlay text. Malformed entries are skipped and their defaults stay.
OverlayText ParseOverlayText(std::string_view overlayText);

// Paints the overlay into a new 24-bit picture.
QImage RenderTextOverlay(const OverlayText& overlay);

// Reads the overlay text and paints it, ready to be shown or bound as a
// texture: the picture exactly as the file written by the overload below
// reads back (see Bmp24Image), without any file.
QImage RenderTextOverlayImage(std::string_view overlayText);

// Reads the overlay text, paints it and saves it as a 24-bit BMP file at outputPath.
// Returns false when the file cannot be written.
bool RenderTextOverlay(std::string_view overlayText, const QString& outputPath);

}  // namespace tesmo::paint
