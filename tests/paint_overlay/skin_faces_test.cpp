/*
 * Checks the button faces made from a small source picture: which files are written, how the
 * source is stretched, and how the caption moves when pressed. GenerateSkinFaces is judged by its
 * files, while PaintSkinFace is called directly so that single pixels can be compared. The source
 * gives each part its own colour, which lets a pixel of the result tell which source column it
 * came from.
 */
#include "host/paint/overlay/skin_faces.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "host/paint/image/bmp_file.h"
#include "host/paint/image/pixel_format.h"
#include "tests/paint_overlay/gui_environment.h"

namespace tesmo::paint {
namespace {

// A 24 x 20 source button: left end red, the stretch column at x = 12 green,
// the rest blue, so every slice of a face shows where it came from.
QImage Source(QColor tint) {
    QImage image(24, 20, kPaintFormat);
    for (int x = 0; x < 24; ++x) {
        // Columns 0 to 11 are red, 12 is green and 13 to 23 take the tint.
        const QColor c = x < 12 ? QColor(255, 0, 0) : x == 12 ? QColor(0, 255, 0) : tint;
        for (int y = 0; y < 20; ++y) {
            image.setPixelColor(x, y, c);
        }
    }
    return image;
}

TEST(SkinFaces, WritesThirtyThreeSixteenBitFaces) {
    QTemporaryDir dir;
    ASSERT_TRUE(
        GenerateSkinFaces(Source(Qt::blue), Source(Qt::blue), Source(Qt::blue), dir.path()));
    const QStringList files = QDir(dir.path()).entryList({"*.bmp"}, QDir::Files);
    EXPECT_EQ(files.size(), 33);
    struct Case {
        const char* file;
        int width;
    };
    const Case cases[] = {{"kn_demo.bmp", 45},  {"ko_things.bmp", 48}, {"kp_set.bmp", 70},
                          {"kn_rotbt.bmp", 20}, {"kp_zoom.bmp", 20},   {"ko_sizerb.bmp", 20}};
    for (const Case& c : cases) {
        QFile file(dir.filePath(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        // Byte 28 of a BMP holds the low byte of the bits per pixel, so reading the first 30 bytes
        // is enough.
        EXPECT_EQ(static_cast<int>(file.read(30).at(28)), 16) << c.file;
        const QImage face = ReadPicture(dir.filePath(c.file), PictureKind::Bmp);
        EXPECT_EQ(face.size(), QSize(c.width, 20)) << c.file;
    }
}

TEST(SkinFaces, StretchesTheSourceInThreeSlices) {
    // A face 70 wide keeps 12 columns at each end and fills the 46 between, 12 to 57, with the
    // green column. The empty caption leaves the background free to inspect.
    const QImage face = PaintSkinFace(Source(Qt::blue), 70, "", "Arial", 9, false, 0, 0);
    EXPECT_EQ(face.pixelColor(0, 5), QColor(255, 0, 0));
    EXPECT_EQ(face.pixelColor(11, 5), QColor(255, 0, 0));
    EXPECT_EQ(face.pixelColor(12, 5), QColor(0, 255, 0));
    EXPECT_EQ(face.pixelColor(57, 5), QColor(0, 255, 0));
    // The right end copies source x 12..24: the green column, then blue.
    EXPECT_EQ(face.pixelColor(58, 5), QColor(0, 255, 0));
    EXPECT_EQ(face.pixelColor(69, 19), QColor(0, 0, 255));
}

TEST(SkinFaces, PressedCaptionMovesByOnePixel) {
    const QImage source = Source(Qt::white);
    // The last two arguments move the caption: (0, -1) when normal and (1, 0) when pressed, a
    // difference of one pixel right and one down.
    const QImage normal = PaintSkinFace(source, 70, "Settings", "Arial", 9, false, 0, -1);
    const QImage pressed = PaintSkinFace(source, 70, "Settings", "Arial", 9, false, 1, 0);
    // Cuts out columns 13 to 56, which lie wholly in the stretched green part, so whatever is not
    // green must be caption. Both cuts start at the same point, or the boxes could not be
    // compared.
    const QRect normalInk = testing::InkBox(normal.copy(13, 0, 44, 20), QColor(0, 255, 0));
    const QRect pressedInk = testing::InkBox(pressed.copy(13, 0, 44, 20), QColor(0, 255, 0));
    // The caption must have left some ink in the cut before its movement means anything.
    ASSERT_FALSE(normalInk.isEmpty());
    EXPECT_EQ(pressedInk, normalInk.translated(1, 1));
}

}  // namespace
}  // namespace tesmo::paint
