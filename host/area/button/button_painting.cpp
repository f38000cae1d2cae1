/*
 * Paints a picture button into an image from a look, a size and a state, keeping nothing between
 * calls. PaintPictureButton lays down white, gradient, picture and caption in that order, each
 * over the one before. The helpers choose the colours and picture for the state and cut the
 * picture's key colour out; GradientRowColour gives the colour of each gradient row.
 */
#include "host/area/button/button_painting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace tesmo {
namespace {

const StateColours& ColoursFor(const PictureButtonLook& look, VisualState state) {
    if (!look.Enabled) {
        return look.Colours.Disabled;
    }
    switch (state) {
        case VisualState::Over:
            return look.Colours.Over;
        case VisualState::Down:
            return look.Colours.Down;
        case VisualState::Normal:
            break;
    }
    return look.Colours.Normal;
}

// A state without a picture of its own falls back to the normal one. Unlike the colours, the
// picture does not depend on Enabled.
const QImage& GlyphFor(const PictureButtonLook& look, VisualState state) {
    if (state == VisualState::Over && !look.GlyphOver.isNull()) {
        return look.GlyphOver;
    }
    if (state == VisualState::Down && !look.GlyphPress.isNull()) {
        return look.GlyphPress;
    }
    return look.Glyph;
}

// Pictures are drawn as plain bitmaps: their own alpha is dropped, and when
// transparent, every pixel of the top-left pixel's colour is left out.
QImage PreparedGlyph(const QImage& glyph, bool transparent) {
    QImage opaque = glyph.convertToFormat(QImage::Format_RGB32);
    if (!transparent) {
        return opaque;
    }
    QImage keyed = opaque.convertToFormat(QImage::Format_ARGB32);
    // The key needs alpha 255 to match, as each pixel converted from RGB32 has it; qRgb supplies
    // that. The comparison is exact, so a pixel one step off the key colour stays visible. A
    // matching pixel becomes 0, fully transparent.
    const QRgb key =
        qRgb(qRed(opaque.pixel(0, 0)), qGreen(opaque.pixel(0, 0)), qBlue(opaque.pixel(0, 0)));
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if (line[x] == key) {
                line[x] = 0;
            }
        }
    }
    return keyed;
}

int Channel(WindowsColour colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

}  // namespace

WindowsColour GradientRowColour(WindowsColour face, WindowsColour grad, int y, int height) {
    // A button one row high passes a height of 0 here; returning early avoids dividing by it.
    if (height <= 0) {
        return face;
    }
    WindowsColour result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int from = Channel(face, shift);
        const int to = Channel(grad, shift);
        // from + y * (to - from) / height to the nearest integer, halves up;
        // the numerator is never negative for 0 <= y <= height.
        const int numerator = from * height + y * (to - from);
        // Adding half the divisor before the integer division does the rounding. From 0 to 255
        // with y 1 and height 2, the numerator is 255 and (510 + 2) / 4 gives 128 for the exact
        // 127.5.
        const int value = (2 * numerator + height) / (2 * height);
        result |= static_cast<WindowsColour>(value & 0xFF) << shift;
    }
    return result;
}

QImage PaintPictureButton(const PictureButtonLook& look, QSize size, VisualState state,
                          qreal pixelRatio) {
    // Negative sides become 0. An empty size then makes a null image, which is returned before a
    // painter is opened on it.
    const QSize units = size.expandedTo(QSize(0, 0));
    QImage image(units * pixelRatio, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    // The painter works in units of size; the image has the pixels.
    image.setDevicePixelRatio(pixelRatio);
    // With Gradient off this white stays as the face, since Face is used only by the gradient.
    image.fill(Qt::white);
    const int width = units.width();
    const int height = units.height();
    const StateColours& colours = ColoursFor(look, state);

    QPainter painter(&image);
    if (look.Gradient) {
        // The face colour on the top row and the grad colour on the bottom
        // row of the button, so both ends of the gradient are seen.
        const int lastRow = height - 1;
        for (int y = 0; y < height; ++y) {
            painter.fillRect(QRect(0, y, width, 1), QColorFromWindows(GradientRowColour(
                                                        colours.Face, colours.Grad, y, lastRow)));
        }
    }

    painter.setFont(look.Font);
    const QFontMetrics metrics = painter.fontMetrics();
    // The width counts the "&" of a mnemonic although it is not drawn. AlignCenter below still
    // puts the text in the middle of the box.
    const int captionWidth = metrics.horizontalAdvance(look.Caption);
    const int captionHeight = metrics.height();
    int x = (width - captionWidth) / 2;
    int y = (height - captionHeight) / 2;

    // The shift uses the normal picture's size in every state, so the caption does not jump when
    // the over or pressed picture has another size. In a button 75 wide, a caption of 35 starts at
    // x = 20; a 16-wide picture on the Left with Spacing 4 moves it to 20 + 8 + 2 = 30. Without a
    // normal picture the other two are not drawn either.
    if (!look.Glyph.isNull()) {
        const int gap = look.Caption.isEmpty() ? 0 : look.Spacing / 2;
        switch (look.Layout) {
            case GlyphLayout::Left:
                x += look.Glyph.width() / 2 + gap;
                break;
            case GlyphLayout::Right:
                x -= look.Glyph.width() / 2 + gap;
                break;
            case GlyphLayout::Top:
                y += look.Glyph.height() / 2 + gap;
                break;
            case GlyphLayout::Bottom:
                y -= look.Glyph.height() / 2 + gap;
                break;
        }
        painter.drawImage(QRect(0, 0, width, height),
                          PreparedGlyph(GlyphFor(look, state), look.TransparentGlyph));
    }

    if (!look.Caption.isEmpty()) {
        if (state == VisualState::Down) {
            x += 1;
            y += 1;
        }
        painter.setPen(QColorFromWindows(colours.Text));
        painter.drawText(
            QRect(x, y, captionWidth, captionHeight),
            Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip,
            look.Caption);
    }
    return image;
}

}  // namespace tesmo
