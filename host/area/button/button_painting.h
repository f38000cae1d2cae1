#pragma once
// How a picture button looks in each of its states, painted into an image so
// the look can be checked without a screen.

#include "host/area/button/button_colours.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

namespace tesmo {

enum class VisualState { Normal, Over, Down };

// Which side of the caption the picture is meant to be on; the caption moves
// the other way by half the picture.
enum class GlyphLayout { Left, Right, Top, Bottom };

struct PictureButtonLook {
    ButtonColours Colours;
    bool Gradient = true;
    bool Enabled = true;
    GlyphLayout Layout = GlyphLayout::Left;
    int Spacing = 4;
    // Pixels of a picture's top-left colour let the face show through.
    bool TransparentGlyph = true;
    QImage Glyph;
    QImage GlyphOver;
    QImage GlyphPress;
    QString Caption;
    QFont Font;
};

// The button's face: white, then the Face-to-Grad gradient when on, the
// state's picture stretched over the whole button, and the centred caption,
// one pixel lower and to the right while down. A disabled look uses the
// disabled colours whatever the state. With a pixel ratio above 1 the face
// has that many pixels per unit of size, for a high-density screen.
QImage PaintPictureButton(const PictureButtonLook& look, QSize size, VisualState state,
                          qreal pixelRatio = 1.0);

// The colour of row y of a gradient from face (row 0) to grad (row height).
WindowsColour GradientRowColour(WindowsColour face, WindowsColour grad, int y, int height);

}  // namespace tesmo
