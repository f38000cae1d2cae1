// Script files: the scrambled form, the read limit, background pictures chosen by
// name, the painting request and the BMP files that come out.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "host/paint/image/bmp_file.h"
#include "host/paint/script/script_file.h"
#include "tests/paint_script/script_test_support.h"

namespace tesmo::paint {
namespace {

using test::Fixture;
using test::kWhite;
using test::PixelAt;

// A file that can't be opened comes back as an empty array, the same as an empty file, so callers
// check the content or its size before they rely on it.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT leaves this helper alone, not the test that called it. Opening for writing truncates,
// so tests can reuse a name. A std::string argument keeps its embedded NUL bytes, while a plain
// literal ends at the first one.
void WriteAll(const QString& path, std::string_view bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Reads a little-endian number: the bytes D2 00 00 00 give 210. Each byte goes through uint8_t
// because char may be signed, and a sign-extended 0xFF would set all the higher bits. The top byte
// is widened before the shift so that 0x80 and above don't land in the sign bit of an int.
std::uint32_t U32(const QByteArray& b, int at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own empty directory,
// which QTemporaryDir removes at the end.
class ScriptFile : public testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(name); }
    // Paints a request and reads the written picture back (null when none was written).
    QImage Paint(const std::string& fields) {
        const QString out = Path("out.bmp");
        // Tests paint several times into the same name. Without this, a picture from an earlier
        // call could pass for the result of this one, or trip the check that a failed paint leaves
        // nothing behind.
        QFile::remove(out);
        std::string error;
        // The request text is script, background picture and parameters joined by "|", so
        // "a.dat||p=1" has parameters but no picture.
        if (!PaintScriptFile(protocol::ParsePaintScriptText(fields), out, {}, &error)) {
            // Set on failure and not cleared on success, so a test has to look at it straight
            // after the paint that failed.
            lastError_ = error;
            EXPECT_FALSE(QFile::exists(out)) << "a failed paint left a file";
            return QImage();
        }
        return ReadPicture(out, PictureKind::Bmp);
    }

    QTemporaryDir dir_;
    std::string lastError_;
};

TEST_F(ScriptFile, ScrambledFileRoundTrip) {
    const std::string plain = "size:8,8\r\nbcolor:255,0,0\r\nclear\r\nline:0,0,8,8\r\n";
    const std::string scrambled = ScrambleScript(plain);
    ASSERT_EQ(scrambled.compare(0, 4, "ZRP1"), 0);
    EXPECT_EQ(scrambled.find("bcolor"), std::string::npos);
    WriteAll(Path("plain.dat"), plain);
    WriteAll(Path("scrambled.dat"), scrambled);
    // The marker stays in front as a line of its own, then the script unchanged.
    EXPECT_EQ(ReadScriptFile(Path("scrambled.dat")), "ZRP1\r\n" + plain);
    const QImage fromPlain = Paint(Path("plain.dat").toStdString());
    const QImage fromScrambled = Paint(Path("scrambled.dat").toStdString());
    ASSERT_FALSE(fromPlain.isNull());
    // The line runs along the diagonal from (0,0), so the corner (7,0) still shows the colour laid
    // down by clear.
    EXPECT_EQ(PixelAt(fromPlain, 7, 0), MakeColourRef(255, 0, 0));
    EXPECT_EQ(fromPlain, fromScrambled);
}

TEST_F(ScriptFile, ShippedScrambledFileStillDecodes) {
    // Written by the scrambler; a change of the fixed offset shows up here.
    const QByteArray plain = ReadAll(Fixture("script_clock_face.dat"));
    const QByteArray scrambled = ReadAll(Fixture("script_clock_face.zrp"));
    ASSERT_FALSE(plain.isEmpty());
    // Compares with a stored file instead of fresh ScrambleScript output: if writer and reader
    // changed their offset together, a round trip would still pass.
    EXPECT_EQ(DecodeScriptBytes(scrambled.toStdString()), "ZRP1\r\n" + plain.toStdString());
}

TEST_F(ScriptFile, OnlyTheFirst30000BytesAreRead) {
    // A clear line that ends at byte `end` of the script text.
    const auto scriptEndingAt = [](std::size_t end) {
        const std::string head = "size:4,4\r\nbcolor:255,0,0\r\n";
        const std::string tail = "\r\nclear";
        return head + std::string(end - head.size() - tail.size(), 'x') + tail;
    };
    struct Case {
        const char* name;
        std::size_t end;
        bool scrambled;
        bool cleared;
    };
    // The 6 is the length of "ZRP1\r\n", which counts towards the limit in a scrambled file: 29994
    // bytes of script plus 6 make exactly 30000.
    const Case cases[] = {
        {"plain, last byte read", 30000, false, true},
        {"plain, one byte past the limit", 30001, false, false},
        {"scrambled, last byte read", 30000 - 6, true, true},
        {"scrambled, one byte past the limit", 30001 - 6, true, false},
    };
    for (const Case& c : cases) {
        const std::string text = scriptEndingAt(c.end);
        WriteAll(Path("long.dat"), c.scrambled ? ScrambleScript(text) : text);
        const QImage img = Paint(Path("long.dat").toStdString());
        ASSERT_FALSE(img.isNull()) << c.name;
        EXPECT_EQ(PixelAt(img, 1, 1) != kWhite, c.cleared) << c.name;
    }
}

TEST_F(ScriptFile, NulByteEndsTheText) {
    // The length is given because a string built from the bare literal would stop at the NUL. 10 +
    // 16 bytes for the first two lines, 1 for the NUL and 5 for "clear" make 32, which leaves out
    // the final line end.
    const std::string plain("size:4,4\r\nbcolor:255,0,0\r\n\0clear\r\n", 32);
    for (const bool scrambled : {false, true}) {
        WriteAll(Path("nul.dat"), scrambled ? ScrambleScript(plain) : plain);
        const std::optional<std::string> text = ReadScriptFile(Path("nul.dat"));
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->find("clear"), std::string::npos) << scrambled;
        const QImage img = Paint(Path("nul.dat").toStdString());
        EXPECT_EQ(PixelAt(img, 1, 1), kWhite) << scrambled;
    }
}

TEST_F(ScriptFile, MissingScriptPaintsNothing) {
    EXPECT_FALSE(ReadScriptFile(Path("none.dat")).has_value());
    EXPECT_TRUE(Paint(Path("none.dat").toStdString()).isNull());
    // Must come before the next Paint, whose own failure replaces the message.
    EXPECT_NE(lastError_.find("none.dat"), std::string::npos);
    EXPECT_TRUE(Paint("").isNull());
}

TEST_F(ScriptFile, FailedRunWritesNoFile) {
    WriteAll(Path("bad.dat"), "size:4,4\r\ntextfnt:Arial,9.5\r\n");
    EXPECT_TRUE(Paint(Path("bad.dat").toStdString()).isNull());
    EXPECT_NE(lastError_.find("line 2"), std::string::npos) << lastError_;
}

TEST_F(ScriptFile, OutputIs24BitBmp) {
    struct Case {
        const char* script;
        std::uint32_t width;
        std::uint32_t height;
    };
    const Case cases[] = {
        {"size:210,50\r\nrect:0,0,210,50\r\nfcircle:25,41,5\r\n", 210, 50},
        {"size:3,1\r\n", 3, 1},
        {"bcolor:1,2,3\r\n", 0, 0},  // never sized: an empty bitmap is still written
    };
    for (const Case& c : cases) {
        WriteAll(Path("s.dat"), c.script);
        std::string error;
        ASSERT_TRUE(
            PaintScriptFile({Path("s.dat").toStdString(), {}, {}}, Path("o.bmp"), {}, &error))
            << error;
        const QByteArray b = ReadAll(Path("o.bmp"));
        // 54 bytes is the 14-byte file header plus the 40-byte info header. Stopping here keeps
        // the fixed offsets below inside the array.
        ASSERT_GE(b.size(), 54) << c.script;
        EXPECT_EQ(b.left(2), "BM");
        EXPECT_EQ(U32(b, 18), c.width);
        // A BMP stored top row first has a negative height, so this also requires the bottom-up
        // row order.
        EXPECT_EQ(U32(b, 22), c.height);
        EXPECT_EQ(static_cast<std::uint8_t>(b[28]), 24);  // bits per pixel
        EXPECT_EQ(U32(b, 30), 0u);                        // uncompressed
        // Rows are padded to a multiple of 4 bytes: 210 pixels take 630 bytes and become 632, 3
        // pixels take 9 and become 12. At width 0 the stride is 0, and the file must end where the
        // pixel data would start, at the offset stored at byte 10.
        const std::uint32_t stride = (c.width * 3 + 3) / 4 * 4;
        EXPECT_EQ(static_cast<std::uint32_t>(b.size()), U32(b, 10) + stride * c.height);
    }
}

TEST_F(ScriptFile, BackgroundPictureIsChosenByName) {
    QImage red(4, 4, QImage::Format_RGB888);
    red.fill(QColor(255, 0, 0));
    struct Case {
        const char* name;
        bool jpegContent;
        bool shown;
    };
    // The names that don't say JPEG hold BMP data, so "back.png" and "back" are turned down for
    // their name, not for unreadable content. "BACK.BMP" and "back.Jpeg" show that case doesn't
    // matter.
    const Case cases[] = {
        {"back.bmp", false, true},      {"BACK.BMP", false, true},    {"back.jpg", true, true},
        {"back.Jpeg", true, true},      {"back.bmp.jpg", true, true}, {"back.png", false, false},
        {"back.jpg.bmp", false, false},  // ".JP" is looked for first
        {"back", false, false},
    };
    WriteAll(Path("face.dat"), "size:8,8\r\n");
    for (const Case& c : cases) {
        const QString picture = Path(c.name);
        QFile::remove(picture);
        if (c.jpegContent) {
            ASSERT_TRUE(red.save(picture, "JPEG", 100)) << c.name;
        } else {
            ASSERT_TRUE(WriteBmp24(red, picture)) << c.name;
        }
        const QImage img = Paint(Path("face.dat").toStdString() + "|" + picture.toStdString());
        ASSERT_FALSE(img.isNull()) << c.name;
        // (3,3) lies inside the picture even if its 4 by 4 pixels are laid unscaled on the 8 by 8
        // canvas.
        const QColor p = img.pixelColor(3, 3);
        // JPEG is lossy, so red is accepted within a margin instead of as an exact value.
        const bool redShown = p.red() > 240 && p.green() < 15 && p.blue() < 15;
        EXPECT_EQ(redShown, c.shown) << c.name;
        if (!c.shown) {
            // Not being red is too weak a check: a badly decoded picture could leave other
            // colours, so the pixel has to be untouched white.
            EXPECT_EQ(PixelAt(img, 3, 3), kWhite) << c.name;
        }
        QFile::remove(picture);
    }
    // A picture that does not exist paints no background.
    const QImage img = Paint(Path("face.dat").toStdString() + "|" + Path("gone.bmp").toStdString());
    EXPECT_EQ(PixelAt(img, 3, 3), kWhite);
}

TEST_F(ScriptFile, ClockFaceSwitchesOnItsParameters) {
    const std::string script = Fixture("script_clock_face.dat").toStdString();
    QImage red(4, 4, QImage::Format_RGB888);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(WriteBmp24(red, Path("face.bmp")));
    // No picture: the face gets its own white-to-silver gradient.
    const QImage plain = Paint(script + "||ppr1=no;ppr2=yes;ppr3=yes");
    ASSERT_EQ(plain.size(), QSize(256, 256));
    EXPECT_EQ(PixelAt(plain, 2, 2), kWhite);
    // Row 253 of 0 to 255 is just short of the gradient's end, hence 193 and not the full silver
    // of 192.
    EXPECT_EQ(PixelAt(plain, 2, 253), MakeColourRef(193, 193, 193));
    // A picture: it shows through, and the brand line stays off (ppr1=no).
    const QImage pictured =
        Paint(script + "|" + Path("face.bmp").toStdString() + "|ppr1=no;ppr2=yes;ppr3=no");
    EXPECT_EQ(PixelAt(pictured, 2, 2), MakeColourRef(255, 0, 0));
    const QImage branded = Paint(script + "||ppr1=yes;ppr2=yes;ppr3=yes");
    // The two requests differ in ppr1 alone, so the difference in the pictures comes from that
    // parameter.
    EXPECT_NE(branded, plain);
}

}  // namespace
}  // namespace tesmo::paint

namespace tesmo::paint {
namespace {

// Every "script_" fixture is named by some test here; a fixture nobody reads any
// more is dead weight that looks like coverage.
TEST(ScriptFixtures, EveryFixtureIsUsed) {
    const QDir data(QString(TESMO_SOURCE_DIR) + "/tests/data/paint");
    const QDir tests(QString(TESMO_SOURCE_DIR) + "/tests/paint_script");
    QByteArray sources;
    for (const QString& name : tests.entryList({"*.cpp"}, QDir::Files)) {
        sources += ReadAll(tests.filePath(name));
    }
    const QStringList fixtures = data.entryList({"script_*"}, QDir::Files);
    // A wrong directory would give an empty list, and the loop below would then pass without
    // checking anything.
    EXPECT_FALSE(fixtures.isEmpty());
    for (const QString& name : fixtures) {
        // This is a plain text search through the .cpp files of the folder, so a test must spell
        // out the fixture's full file name; one assembled from pieces would not be found.
        EXPECT_TRUE(sources.contains(name.toUtf8())) << name.toStdString();
    }
}

}  // namespace
}  // namespace tesmo::paint
