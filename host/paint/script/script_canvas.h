#pragma once
// The 24-bit surface a drawing script paints on, with the pixel rules scripts were
// written against: a line leaves out its end point, and rectangles and ellipses
// cover their left and top coordinates but stop one short of right and bottom.
// Coordinates are the scripts' 32-bit integers; everything is clipped to the
// surface, and work is bounded by the surface size, not by the coordinates.

#include <cstdint>
#include <optional>

#include <QImage>

#include "host/paint/image/colour_ref.h"

namespace tesmo::paint {

// A rectangle as scripts give it: left, top, right, bottom, right and bottom
// exclusive.
struct ScriptRect {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
};

class ScriptCanvas {
public:
    // Largest surface a script may ask for; larger sizes fail the run instead of
    // exhausting memory.
    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t{64} * 1024 * 1024;

    // A white surface of width × height; a side of 0 or less gives an empty surface.
    // Returns false (and leaves the surface alone) when the size is over the limits.
    bool Reset(std::int64_t width, std::int64_t height);

    // The surface in kPaintFormat, or a null image while it is empty.
    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

    // From (x1, y1) towards (x2, y2), one pixel per step of the longer axis; the
    // end point itself is not drawn.
    void Line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, ColourRef colour);
    // Fills the rectangle (normalised first).
    void Fill(ScriptRect r, ColourRef colour);
    // A one-pixel frame along the inside of the rectangle; a rectangle whose right
    // is left of its left, or bottom above its top, draws nothing.
    void Frame(ScriptRect r, ColourRef colour);
    // The rectangle (normalised) outlined with the pen, its inside filled when a
    // fill colour is given.
    void Rectangle(ScriptRect r, ColourRef pen, std::optional<ColourRef> fill);
    // The ellipse inscribed in the rectangle (normalised), outlined with the pen,
    // filled when a fill colour is given.
    void Ellipse(ScriptRect r, ColourRef pen, std::optional<ColourRef> fill);
    // Draws picture stretched over the whole surface, nearest pixel.
    void DrawStretched(const QImage& picture);

private:
    void Pixel(std::int64_t x, std::int64_t y, ColourRef colour);

    QImage image_;
};

}  // namespace tesmo::paint
