/*
 * Checks what a picture button paints, pixel by pixel. Some tests hand a filled-in look straight
 * to PaintPictureButton, while others set up a PictureButton, send it events where the state
 * matters, and read RenderFace. Both ways end in a QImage, which is sampled at fixed points or
 * scanned whole. The sample points are worked out for a button of 75 x 25 pixels, so a change of
 * that size means new points.
 */
#include "host/area/button/button_painting.h"
#include "host/area/button/picture_button.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <string>

namespace tesmo {
namespace {

WindowsColour PixelAt(const QImage& image, int x, int y) {
    return WindowsColourFromQColor(image.pixelColor(x, y));
}

// Face, then Grad, for each state: all different, so a look taken from the
// wrong state shows.
ButtonColours DistinctColours() {
    ButtonColours colours;
    // Red rises here (10 to 250) while green falls (200 to 0), so the interpolation is checked for
    // negative differences as well as positive ones.
    colours.Normal = {WindowsColourFromRgb(10, 200, 30), WindowsColourFromRgb(250, 0, 101)};
    colours.Over = {WindowsColourFromRgb(0, 0, 0), WindowsColourFromRgb(255, 255, 255)};
    colours.Down = {WindowsColourFromRgb(255, 77, 3), WindowsColourFromRgb(1, 78, 254)};
    colours.Disabled = {WindowsColourFromRgb(90, 90, 90), WindowsColourFromRgb(200, 17, 60)};
    return colours;
}

// The rounded interpolation, worked out apart from the code under test.
WindowsColour Interpolated(WindowsColour face, WindowsColour grad, int y, int height) {
    WindowsColour result = 0;
    // Shifts 0, 8 and 16 visit the three colour bytes; the top byte of the result stays zero.
    for (int shift = 0; shift <= 16; shift += 8) {
        const double from = (face >> shift) & 0xFF;
        const double to = (grad >> shift) & 0xFF;
        // Adding 0.5 before floor rounds to the nearest value, and does so the same way for rising
        // and falling channels. With the normal colours at y 11 of 24, green is 200 - 91.67 =
        // 108.33, giving 108, and blue is 30 + 32.54 = 62.54, giving 63.
        const double value = std::floor(from + y * (to - from) / height + 0.5);
        result |= static_cast<WindowsColour>(value) << shift;
    }
    return result;
}

TEST(PictureButtonPainting, GradientRunsFromTheStatesFaceToItsGradRoundedPerChannel) {
    struct Case {
        std::string guards;
        VisualState state;
        bool enabled;
        // Pointer to member that selects the expected colour pair out of the same ButtonColours
        // the look is painted with.
        StateColours ButtonColours::*colours;
    };
    const Case cases[] = {
        {"normal look uses the normal colours", VisualState::Normal, true, &ButtonColours::Normal},
        {"pointer over uses the over colours", VisualState::Over, true, &ButtonColours::Over},
        {"pressed uses the down colours", VisualState::Down, true, &ButtonColours::Down},
        {"disabled wins over the state", VisualState::Over, false, &ButtonColours::Disabled},
    };
    const QSize size(75, 25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        PictureButtonLook look;
        look.Colours = DistinctColours();
        look.Enabled = c.enabled;
        const StateColours& expected = look.Colours.*c.colours;

        const QImage image = PaintPictureButton(look, size, c.state);

        ASSERT_EQ(image.size(), size);
        // Left edge, middle and right edge: the colour may change from row to row but not along a
        // row.
        for (const int x : {0, 37, 74}) {
            EXPECT_EQ(PixelAt(image, x, 0), expected.Face) << "top row, x " << x;
            // The last of 25 rows is row 24 and must show Grad exactly, so the image spreads the
            // gradient over height - 1 = 24 steps.
            EXPECT_EQ(PixelAt(image, x, 11),
                      Interpolated(expected.Face, expected.Grad, 11, size.height() - 1))
                << "a middle row, x " << x;
            EXPECT_EQ(PixelAt(image, x, 24), expected.Grad) << "bottom row, x " << x;
        }
        // GradientRowColour divides by the height it is given, so Grad is reached when the row
        // equals that height. A caller that wants Grad on its last row has to pass the height less
        // one.
        EXPECT_EQ(GradientRowColour(expected.Face, expected.Grad, 0, 25), expected.Face);
        EXPECT_EQ(GradientRowColour(expected.Face, expected.Grad, 25, 25), expected.Grad);
    }
}

TEST(PictureButtonPainting, PlainSchemeShowsNoFaceColourOnlyWhite) {
    PictureButton button;
    button.SetColourScheme(ButtonColourScheme::Desert);
    // The scheme has to switch the gradient off by itself; the white face below depends on it.
    ASSERT_FALSE(button.Gradient());

    const QImage image = button.RenderFace();

    ASSERT_EQ(image.size(), QSize(75, 25));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // ASSERT stops at the first wrong pixel; EXPECT could report up to 75 x 25 = 1875
            // failures.
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
        }
    }
}

TEST(PictureButtonPainting, DisabledButtonPaintsTheDisabledColours) {
    PictureButton button;
    // One button is painted in both states, so the second RenderFace must follow the change back
    // to enabled. Row 0 is sampled because a gradient shows the pure face colour there.
    button.setEnabled(false);
    EXPECT_EQ(PixelAt(button.RenderFace(), 10, 0), button.DisabledFaceColour());
    button.setEnabled(true);
    EXPECT_EQ(PixelAt(button.RenderFace(), 10, 0), button.FaceColour());
}

// A 20 x 20 picture in four quarters of its own colours.
QImage Quarters(QColor topLeft, QColor topRight, QColor bottomLeft, QColor bottomRight) {
    // RGB32 carries no alpha, so see-through pixels can only come from the key colour. A new
    // QImage holds undefined pixels, which is why the four rectangles must cover all of it.
    QImage picture(20, 20, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 10, 10, topLeft);
    painter.fillRect(10, 0, 10, 10, topRight);
    painter.fillRect(0, 10, 10, 10, bottomLeft);
    painter.fillRect(10, 10, 10, 10, bottomRight);
    return picture;
}

// The top left quarter is left out because the state pictures fill it with the key colour, which
// tells nothing about which picture was drawn.
struct QuarterColours {
    QColor TopRight;
    QColor BottomLeft;
    QColor BottomRight;
};

// Middles of the picture's quarters stretched over a 75 x 25 button.
QuarterColours SeenQuarters(const QImage& face) {
    // The quarters meet at x 37.5 and y 12.5. Picture point (15, 5) lands on 15 * 75 / 20 = 56.25
    // and 5 * 25 / 20 = 6.25, hence (56, 6). Middles stay clear of the seams, where scaling may
    // mix neighbouring colours.
    return {face.pixelColor(56, 6), face.pixelColor(18, 18), face.pixelColor(56, 18)};
}

// sendEvent delivers the event before it returns, so the look can be read straight away and the
// real pointer plays no part.
void SendEnter(QWidget& widget) {
    QEnterEvent event(QPointF(30, 12), QPointF(30, 12), widget.mapToGlobal(QPointF(30, 12)));
    QCoreApplication::sendEvent(&widget, &event);
}

void SendLeftPress(QWidget& widget) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(30, 12),
                      widget.mapToGlobal(QPointF(30, 12)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

TEST(PictureButtonPainting, StatePictureIsStretchedOverTheWholeButton) {
    const QColor key(1, 2, 3);
    const QImage normal = Quarters(key, Qt::red, Qt::green, Qt::blue);
    const QImage over = Quarters(key, Qt::cyan, Qt::magenta, Qt::yellow);
    const QImage press = Quarters(key, Qt::darkRed, Qt::darkGreen, Qt::darkBlue);
    struct Case {
        std::string guards;
        bool withOver;
        bool withPress;
        bool enter;
        bool press;
        const QImage* shown;
    };
    const Case cases[] = {
        {"normal look shows the normal picture", true, true, false, false, &normal},
        {"pointer on the button shows the over picture", true, true, true, false, &over},
        {"pressed shows the pressed picture", true, true, true, true, &press},
        {"no over picture falls back to the normal one", false, true, true, false, &normal},
        {"no pressed picture falls back to the normal one", true, false, true, true, &normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        // A new button per case, so that neither pictures nor a pressed state carry over from the
        // case before.
        PictureButton button;
        button.SetGlyph(normal);
        if (c.withOver) {
            button.SetGlyphOver(over);
        }
        if (c.withPress) {
            button.SetGlyphPress(press);
        }
        if (c.enter) {
            SendEnter(button);
        }
        if (c.press) {
            SendLeftPress(button);
        }

        const QuarterColours seen = SeenQuarters(button.RenderFace());

        EXPECT_EQ(seen.TopRight, c.shown->pixelColor(15, 5));
        EXPECT_EQ(seen.BottomLeft, c.shown->pixelColor(5, 15));
        EXPECT_EQ(seen.BottomRight, c.shown->pixelColor(15, 15));
    }
}

TEST(PictureButtonPainting, TopLeftColourOfATransparentPictureLetsTheFaceThrough) {
    // The key colour fills both left quarters, so the test also sees that matching pixels away
    // from the top left corner become see-through.
    const QImage picture = Quarters(QColor(1, 2, 3), Qt::red, QColor(1, 2, 3), Qt::blue);
    struct Case {
        std::string guards;
        bool transparent;
        QColor left;
    };
    const Case cases[] = {
        {"transparent: the key colour shows the white background", true, Qt::white},
        {"opaque: the key colour is painted", false, QColor(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        PictureButtonLook look;
        // Without the gradient the background is plain white, which gives the see-through pixels
        // one known colour.
        look.Gradient = false;
        look.TransparentGlyph = c.transparent;
        look.Glyph = picture;

        const QImage face = PaintPictureButton(look, QSize(75, 25), VisualState::Normal);

        EXPECT_EQ(face.pixelColor(5, 5), c.left);
        EXPECT_EQ(face.pixelColor(18, 18), c.left);
        EXPECT_EQ(face.pixelColor(56, 6), QColor(Qt::red));
        EXPECT_EQ(face.pixelColor(56, 18), QColor(Qt::blue));
    }
}

// Returns the smallest rectangle around all pixels that are not white. Uniting with the empty
// starting box yields the first pixel's own rectangle, and an image with no ink returns an empty
// box. It only works on looks painted without a gradient.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(PictureButtonPainting, CaptionMovesAsideForThePictureAndDownWhenPressed) {
    // A picture of one colour is all key colour: only the caption shows.
    QImage blank(20, 10, QImage::Format_RGB32);
    blank.fill(QColor(1, 2, 3));
    struct Case {
        std::string guards;
        bool withGlyph;
        GlyphLayout layout;
        VisualState state;
        // Expected move of the caption against the centred one: (20 + 6) / 2 = 13 sideways, or (10
        // + 6) / 2 = 8 up or down.
        QPoint shift;
    };
    // Half the 20 x 10 picture plus half the spacing of 6.
    const Case cases[] = {
        {"picture on the left moves the caption right",
         true,
         GlyphLayout::Left,
         VisualState::Normal,
         {13, 0}},
        {"picture on the right moves the caption left",
         true,
         GlyphLayout::Right,
         VisualState::Normal,
         {-13, 0}},
        {"picture on top moves the caption down",
         true,
         GlyphLayout::Top,
         VisualState::Normal,
         {0, 8}},
        {"picture below moves the caption up",
         true,
         GlyphLayout::Bottom,
         VisualState::Normal,
         {0, -8}},
        {"pressed moves the caption one pixel right and down",
         false,
         GlyphLayout::Left,
         VisualState::Down,
         {1, 1}},
        {"the pointer over the button does not move the caption",
         false,
         GlyphLayout::Left,
         VisualState::Over,
         {0, 0}},
    };
    const QSize size(140, 70);
    PictureButtonLook plain;
    plain.Gradient = false;
    plain.Caption = "Wg";
    plain.Spacing = 6;
    // The caption alone, not pressed, is the reference. Comparing against it keeps the test
    // independent of the font's real measurements.
    const QRect centred = InkBox(PaintPictureButton(plain, size, VisualState::Normal));
    ASSERT_FALSE(centred.isEmpty()) << "the caption must leave ink to compare";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        // Each case starts from a copy of the reference look, so only layout, picture and state
        // can account for a difference.
        PictureButtonLook look = plain;
        look.Layout = c.layout;
        if (c.withGlyph) {
            look.Glyph = blank;
        }

        const QRect box = InkBox(PaintPictureButton(look, size, c.state));

        // Whole rectangles are compared, so a caption that was clipped or changed size fails too,
        // not just one that moved wrongly.
        EXPECT_EQ(box, centred.translated(c.shift));
    }
}

}  // namespace
}  // namespace tesmo
