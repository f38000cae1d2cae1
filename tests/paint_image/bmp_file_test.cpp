/*
 * Writes small pictures as 24-bit and 16-bit BMP files, then checks the raw header and row bytes
 * and the picture that comes back. Tests on the fixture write into its temporary folder, look at
 * the bytes through ReadAll and the two little-endian readers, and decode through ReadPicture. One
 * test sets Bmp24Image beside what Qt's own reader makes of the written file, and another reads
 * sample pictures from the source tree. Sizes are mostly asserted before bytes or pixels are
 * indexed, so a bad file ends the test instead of reading out of range.
 */
#include "host/paint/image/bmp_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdint>
#include <set>

#include "host/paint/image/pixel_format.h"

namespace tesmo::paint {
namespace {

// Builds a little-endian value from its highest byte down: 36 00 00 00 gives 0x36 = 54. The cast
// to an unsigned byte matters because char may be signed, and a byte such as 0xFF would then set
// all the upper bits. The caller must make sure that at + 3 lies inside the array.
std::uint32_t U32At(const QByteArray& bytes, int at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

// Low byte first, so the bytes 00 7C give 0x7C00. Both bytes are made unsigned before they are
// joined, for the same reason as in U32At.
int U16At(const QByteArray& bytes, int at) {
    return static_cast<std::uint8_t>(bytes[at]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// A file that cannot be opened gives an empty array, just like an empty file; the size checks in
// the tests are what tell it from a good one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three pixels wide, so every row needs padding; all pixels different.
QImage Sample() {
    QImage image(3, 2, kPaintFormat);
    const QColor colours[] = {QColor(10, 20, 30), QColor(40, 50, 60), QColor(70, 80, 90),
                              QColor(255, 0, 0),  QColor(0, 255, 0),  QColor(0, 0, 255)};
    // Fills row by row: i = 3 lands on (0, 1), so red starts the bottom row, which a bottom-up
    // file stores first.
    for (int i = 0; i < 6; ++i) {
        image.setPixelColor(i % 3, i / 3, colours[i]);
    }
    return image;
}

// GoogleTest builds a new fixture for each test, so each has its own folder and file names cannot
// clash between tests. QTemporaryDir deletes the folder when the fixture goes.
class BmpFile : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(BmpFile, WritesATwentyFourBitBottomUpBlueFirstBitmap) {
    ASSERT_TRUE(WriteBmp24(Sample(), Path("a.bmp")));
    const QByteArray bytes = ReadAll(Path("a.bmp"));
    // Three pixels take 9 bytes and are padded to 12, the next multiple of four; with 14 + 40
    // header bytes and two rows that makes 78.
    ASSERT_EQ(bytes.size(), 14 + 40 + 2 * 12);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    // Offset 2 holds the size of the whole file and offset 10 the place where the pixel bytes
    // start, right after both headers.
    EXPECT_EQ(U32At(bytes, 2), 14u + 40u + 24u);
    EXPECT_EQ(U32At(bytes, 10), 54u);
    EXPECT_EQ(U32At(bytes, 18), 3u);
    // Stored as a positive height, which in a BMP means that rows run from the bottom up; a
    // negative one would mean top down.
    EXPECT_EQ(U32At(bytes, 22), 2u);
    EXPECT_EQ(U16At(bytes, 28), 24);
    // Zero in the compression field means plain, uncompressed rows.
    EXPECT_EQ(U32At(bytes, 30), 0u);
    // The first stored row is the picture's bottom row, pixel (0, 1) = red.
    EXPECT_EQ(bytes.mid(54, 3), QByteArray("\x00\x00\xff", 3));
    // The first row's colours fill bytes 54 to 62, so 63 to 65 are its padding and must be zero.
    EXPECT_EQ(bytes.mid(54 + 9, 3), QByteArray(3, '\0')) << "row padding";
    EXPECT_EQ(ReadPicture(Path("a.bmp"), PictureKind::Bmp), Sample());
}

TEST_F(BmpFile, WritesSixteenBitFiveFiveFive) {
    ASSERT_TRUE(WriteBmp16(Sample(), Path("b.bmp")));
    const QByteArray bytes = ReadAll(Path("b.bmp"));
    EXPECT_EQ(U16At(bytes, 28), 16);
    // Three two-byte pixels take 6 bytes, padded to 8, so the file has 54 + 16 = 70 bytes.
    ASSERT_EQ(bytes.size(), 14 + 40 + 2 * 8);
    // Full red is 255 >> 3 = 31, and 31 << 10 = 0x7C00. The next pixel is green, 31 << 5 = 0x03E0.
    EXPECT_EQ(U16At(bytes, 54), 0x7C00) << "red in bits 10..14";
    EXPECT_EQ(U16At(bytes, 56), 0x03E0) << "green in bits 5..9";
    const QImage back = ReadPicture(Path("b.bmp"), PictureKind::Bmp);
    ASSERT_EQ(back.size(), QSize(3, 2));
    // Five bits cannot hold 255: it is stored as 31 and comes back as 31 << 3 = 248. The lost low
    // bits stay zero and are not filled from the high ones.
    EXPECT_EQ(back.pixelColor(2, 1).blue(), 255 & ~7);
    EXPECT_EQ(back.format(), kPaintFormat);
}

TEST_F(BmpFile, EmptyPictureIsAZeroByZeroBitmap) {
    ASSERT_TRUE(WriteBmp24(QImage(), Path("empty.bmp")));
    const QByteArray bytes = ReadAll(Path("empty.bmp"));
    // A null picture still gets both headers, 14 + 40 bytes, with no pixel bytes after them.
    ASSERT_EQ(bytes.size(), 54);
    EXPECT_EQ(U32At(bytes, 18), 0u);
    EXPECT_EQ(U16At(bytes, 28), 24);
}

TEST_F(BmpFile, OtherFormatsAreWrittenAsTwentyFourBits) {
    QImage argb(2, 2, QImage::Format_ARGB32);
    argb.fill(QColor(1, 2, 3));
    ASSERT_TRUE(WriteBmp24(argb, Path("c.bmp")));
    EXPECT_EQ(U16At(ReadAll(Path("c.bmp")), 28), 24);
    EXPECT_EQ(ReadPicture(Path("c.bmp"), PictureKind::Bmp).pixelColor(1, 1), QColor(1, 2, 3));
}

TEST_F(BmpFile, RewritingASmallerPictureLeavesNoOldBytes) {
    // The first file holds 30 rows of 92 bytes, 2814 bytes with its headers. The second write must
    // cut it down to 78 and not just overwrite its start.
    ASSERT_TRUE(WriteBmp24(MakeCanvas(30, 30), Path("s.bmp")));
    ASSERT_TRUE(WriteBmp24(Sample(), Path("s.bmp")));
    EXPECT_EQ(ReadAll(Path("s.bmp")).size(), 14 + 40 + 2 * 12);
    EXPECT_EQ(ReadPicture(Path("s.bmp"), PictureKind::Bmp), Sample());
}

TEST_F(BmpFile, UnwritablePathFails) {
    // The parent folders do not exist; the writer must report this through its result, as nothing
    // else tells the caller.
    EXPECT_FALSE(WriteBmp24(Sample(), Path("no/such/folder/x.bmp")));
}

// Textures are bound from memory; they must look exactly as they did when
// they were written to a file and read back by the texture loader.
TEST_F(BmpFile, InMemoryPictureEqualsTheFileReadBack) {
    QImage translucent(5, 3, QImage::Format_ARGB32);
    translucent.fill(QColor(200, 100, 50, 128));
    // A fully transparent pixel with a colour of its own, so that dropping the alpha is tried at 0
    // as well as at 128.
    translucent.setPixelColor(4, 2, QColor(1, 2, 3, 0));
    QImage grey(4, 4, QImage::Format_Grayscale8);
    grey.fill(QColor(77, 77, 77));
    const struct {
        const char* name;
        QImage picture;
    } cases[] = {
        {"PaddedRows", Sample()},
        {"AlphaIsDropped", translucent},
        {"GreyBecomesColour", grey},
        {"OnePixel", MakeCanvas(1, 1)},
    };
    for (const auto& c : cases) {
        // The cases share one file name, so each write replaces the picture of the case before it.
        const QString path = Path("round.bmp");
        ASSERT_TRUE(WriteBmp24(c.picture, path)) << c.name;
        const QImage fromFile = QImageReader(path).read();
        ASSERT_FALSE(fromFile.isNull()) << c.name;
        const QImage inMemory = Bmp24Image(c.picture);
        EXPECT_EQ(inMemory.format(), fromFile.format()) << c.name;
        EXPECT_EQ(inMemory, fromFile) << c.name;
        // QImage equality does not look at the resolution, so it needs a check of its own.
        EXPECT_EQ(inMemory.dotsPerMeterX(), fromFile.dotsPerMeterX()) << c.name;
    }
    ASSERT_TRUE(WriteBmp24(QImage(), Path("empty.bmp")));
    EXPECT_TRUE(QImageReader(Path("empty.bmp")).read().isNull());
    EXPECT_TRUE(Bmp24Image(QImage()).isNull()) << "nothing to bind, as from the empty file";
}

TEST(PictureFixtures, ReadIntoTheTwentyFourBitFormat) {
    struct Case {
        const char* file;
        PictureKind kind;
        QSize size;
        QPoint at;
        QColor colour;
        // JPEG loses detail, so its colours may be off by up to 8 per channel; the BMP rows must
        // match exactly.
        int tolerance;
    };
    const Case cases[] = {
        {"image_rgb24_w5.bmp", PictureKind::Bmp, QSize(5, 3), QPoint(0, 0), QColor(250, 5, 7), 0},
        {"image_rgb24_w5.bmp", PictureKind::Bmp, QSize(5, 3), QPoint(4, 2), QColor(10, 200, 30), 0},
        {"image_palette1.bmp", PictureKind::Bmp, QSize(4, 2), QPoint(3, 1), QColor(255, 255, 0), 0},
        {"image_palette1.bmp", PictureKind::Bmp, QSize(4, 2), QPoint(0, 0), QColor(0, 0, 255), 0},
        {"image_small.jpg", PictureKind::Jpeg, QSize(8, 8), QPoint(4, 4), QColor(200, 30, 30), 8},
    };
    // TESMO_SOURCE_DIR has to be a string literal set by the build, since it is joined to the path
    // at compile time.
    const QDir data(TESMO_SOURCE_DIR "/tests/data/paint");
    std::set<QString> used;
    for (const Case& c : cases) {
        const QImage image = ReadPicture(data.filePath(c.file), c.kind);
        used.insert(c.file);
        // Must stop the test on a wrong size, or pixelColor below could be asked for a point
        // outside the picture.
        ASSERT_EQ(image.size(), c.size) << c.file;
        EXPECT_EQ(image.format(), kPaintFormat) << c.file;
        const QColor got = image.pixelColor(c.at);
        EXPECT_NEAR(got.red(), c.colour.red(), c.tolerance) << c.file;
        EXPECT_NEAR(got.green(), c.colour.green(), c.tolerance) << c.file;
        EXPECT_NEAR(got.blue(), c.colour.blue(), c.tolerance) << c.file;
    }
    // Goes the other way round, from the folder to the table: a new image_* file fails here until
    // a case names it.
    for (const QString& file : data.entryList({"image_*"}, QDir::Files)) {
        EXPECT_TRUE(used.count(file)) << file.toStdString() << " is not used by any case";
    }
}

TEST_F(BmpFile, ReadsEachKindOnlyAsThatKind) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    ASSERT_TRUE(picture.save(Path("p.jpg"), "JPEG", 95));
    ASSERT_TRUE(WriteBmp24(picture, Path("p.bmp")));

    const QImage jpeg = ReadPicture(Path("p.jpg"), PictureKind::Jpeg);
    ASSERT_EQ(jpeg.size(), QSize(8, 8));
    EXPECT_EQ(jpeg.format(), kPaintFormat);
    EXPECT_NEAR(jpeg.pixelColor(4, 4).red(), 200, 8);

    // The kind asked for decides, not what the file holds: a sound JPEG read as Bmp gives a null
    // picture, the same answer as a missing file.
    EXPECT_TRUE(ReadPicture(Path("p.jpg"), PictureKind::Bmp).isNull());
    EXPECT_TRUE(ReadPicture(Path("p.bmp"), PictureKind::Jpeg).isNull());
    EXPECT_TRUE(ReadPicture(Path("missing.bmp"), PictureKind::Bmp).isNull());
}

}  // namespace
}  // namespace tesmo::paint
