/*
 * Checks overlay texts from string to picture: a caption, then the last "|>", then settings
 * written as key:value and separated by "|". ParseOverlayText turns the string into an
 * OverlayText, and RenderTextOverlay draws it, with background, frame, shadow and outline as
 * asked. Expected widths are measured with a font built from the same parsed settings, not written
 * down as numbers. Later tests hold the picture to its size limits, feed it random strings and
 * compare saved files with pictures kept in memory.
 */
#include "host/paint/overlay/text_overlay.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <random>

#include "host/paint/fonts/paint_font.h"
#include "host/paint/image/bmp_file.h"
#include "host/paint/image/gradient_fill.h"
#include "tests/paint_overlay/gui_environment.h"

namespace tesmo::paint {
namespace {

using testing::CountPixels;
using testing::InkBox;

// Written in decimal because overlay texts give colours that way: 16777215 is 0xFFFFFF and
// 12632256 is 0xC0C0C0, a grey of 192.
constexpr ColourRef kWhite = 16777215;
constexpr ColourRef kSilver = 12632256;

QImage Render(std::string_view overlayText) {
    return RenderTextOverlay(ParseOverlayText(overlayText));
}

// Builds the font from the parsed face, height and style letters, so a test can measure text the
// way the picture should. This has to stay in step with the renderer's own choice of font, or the
// expected widths drift from the drawn ones. A letter may stand anywhere, so "bi" and "ib" mean
// the same.
PaintFont FontOf(std::string_view overlayText) {
    const OverlayText parsed = ParseOverlayText(overlayText);
    FontRequest request;
    request.face = parsed.face;
    request.height = parsed.fontHeight;
    request.bold = parsed.fontType.find('b') != std::string::npos;
    request.italic = parsed.fontType.find('i') != std::string::npos;
    return PaintFont(request);
}

TEST(OverlayText, ReadsSettingsAfterTheLastMarker) {
    struct Case {
        const char* name;
        const char* overlayText;
        std::string text;
        int width;
        int fontHeight;
        std::string background;
        ColourRef back;
        ColourRef end;
        bool shadow;
    };
    // A bad number leaves what was there: x stays 12 after "1e3" and an empty value, and fs keeps
    // its default 15 after "4.5", while "+20" is accepted. Setting bc writes both colours and bd
    // only the end, so their order matters: bc then bd runs from white to silver, bd then bc from
    // white to white. Keys depend on case, so X:9 does nothing. The parser keeps x:-5; the
    // renderer is what treats it as no width.
    const Case cases[] = {
        {"no marker: all text, defaults", "a|b:c", "a|b:c", 0, 15, "", kWhite, kWhite, false},
        {"last marker splits", "a|>b|>fs:20", "a|>b", 0, 20, "", kWhite, kWhite, false},
        {"empty settings", "12:30|>", "12:30", 0, 15, "", kWhite, kWhite, false},
        {"number not valid is ignored", "t|>x:12|x:1e3|x:|fs:4.5", "t", 12, 15, "", kWhite, kWhite,
         false},
        {"later value wins", "t|>fs:10|fs:+20", "t", 0, 20, "", kWhite, kWhite, false},
        {"bt entries add up", "t|>bt:z|bt:f", "t", 0, 15, "zf", kWhite, kWhite, false},
        {"bc sets bd too", "t|>bc:255", "t", 0, 15, "", 255, 255, false},
        {"bd after bc differs", "t|>bc:16777215|bd:12632256", "t", 0, 15, "", kWhite, kSilver,
         false},
        {"bd before bc is overwritten", "t|>bd:12632256|bc:16777215", "t", 0, 15, "", kWhite,
         kWhite, false},
        {"any shadow value", "t|>sh:3", "t", 0, 15, "", kWhite, kWhite, true},
        {"empty shadow value", "t|>sh:", "t", 0, 15, "", kWhite, kWhite, false},
        {"entries without colon and unknown keys", "t|>x|zz:4|X:9|fs", "t", 0, 15, "", kWhite,
         kWhite, false},
        {"value may hold colons", "t|>fn:A:B|x:-5", "t", -5, 15, "", kWhite, kWhite, false},
    };
    for (const Case& c : cases) {
        const OverlayText parsed = ParseOverlayText(c.overlayText);
        EXPECT_EQ(parsed.text, c.text) << c.name;
        EXPECT_EQ(parsed.width, c.width) << c.name;
        EXPECT_EQ(parsed.fontHeight, c.fontHeight) << c.name;
        EXPECT_EQ(parsed.background, c.background) << c.name;
        EXPECT_EQ(parsed.backColour, c.back) << c.name;
        EXPECT_EQ(parsed.gradientEnd, c.end) << c.name;
        EXPECT_EQ(parsed.shadow, c.shadow) << c.name;
    }
    // Only the first colon splits an entry, so the rest of the value keeps its own.
    EXPECT_EQ(ParseOverlayText("t|>fn:A:B").face, "A:B");
}

TEST(TextOverlay, WithoutSettingsIsBlackTimesOnWhiteSizedToTheText) {
    const QImage image = Render("Hello");
    const PaintFont font = FontOf("Hello");
    // With no x the width is that of the text with a "w" on each side, and with no y the height is
    // the font's 15 plus 5.
    EXPECT_EQ(image.size(), QSize(font.TextWidth("wHellow"), 15 + 5));
    EXPECT_EQ(ParseOverlayText("Hello").face, "Times New Roman");
    const QRect ink = InkBox(image, Qt::white);
    EXPECT_GE(ink.top(), 0);
    // The text cell starts at row 0, so the five extra rows at the bottom stay empty.
    EXPECT_LT(ink.bottom(), 15);
    EXPECT_LT(ink.right(), font.TextWidth("Hello")) << "left-aligned at 0";
    // Black and white must account for every pixel, which shows that the text has no smoothed
    // edges.
    EXPECT_EQ(CountPixels(image, Qt::black) + CountPixels(image, Qt::white),
              image.width() * image.height());
}

TEST(TextOverlay, AlignmentPlacesTheTextAndNeverCentresVertically) {
    // The picture is 16 rows higher than the font, so text centred vertically would sit 8 rows
    // lower and be noticed.
    const char* base = "88|>fn:Arial|fs:44|x:200|y:60";
    const int textWidth = FontOf(base).TextWidth("88");
    struct Case {
        const char* name;
        const char* align;
        int shift;
    };
    // The centred shift is a whole-number division, so an odd remainder is cut off: a text 51 wide
    // would give 149 / 2 = 74.
    const Case cases[] = {
        {"centred", "|fa:c", (200 - textWidth) / 2},
        {"right", "|fa:r", 200 - textWidth},
        {"right wins over centred", "|fa:cr", 200 - textWidth},
        {"other letters stay left", "|fa:x", 0},
    };
    // The left-aligned picture is the yardstick. Each other alignment must give the same ink box,
    // moved sideways and not at all up or down.
    const QRect left = InkBox(Render(base), Qt::white);
    for (const Case& c : cases) {
        const QRect ink = InkBox(Render(std::string(base) + c.align), Qt::white);
        EXPECT_EQ(ink, left.translated(c.shift, 0)) << c.name;
        EXPECT_LT(ink.bottom(), 44) << c.name << ": text top stays at 0";
    }
}

TEST(TextOverlay, GradientRunsFromBcToBdOnlyWhenBdComesAfterBc) {
    // The caption is a space, which leaves no ink, so the pixels show only the background. With 50
    // bands over 100 rows each band has two: row 50 is in band 25 and row 99 in band 49.
    const QImage gradient = Render(" |>x:10|y:100|bt:z|bc:16777215|bd:12632256");
    EXPECT_EQ(gradient.pixelColor(5, 0), ToQColor(kWhite));
    EXPECT_EQ(gradient.pixelColor(5, 99), ToQColor(GradientBandColour(kWhite, kSilver, 49, 50)));
    EXPECT_EQ(gradient.pixelColor(5, 50), ToQColor(GradientBandColour(kWhite, kSilver, 25, 50)));
    // Here bc comes last and overwrites the end colour too, so the gradient runs from white to
    // white and all 1000 pixels are white.
    const QImage reversed = Render(" |>x:10|y:100|bt:z|bd:12632256|bc:16777215");
    EXPECT_EQ(CountPixels(reversed, Qt::white), 10 * 100);
}

TEST(TextOverlay, BackgroundLettersFillAndFrame) {
    // Red sits in the lowest byte of a colour number, so 255 is pure red.
    const QColor fill = ToQColor(255);  // red
    const QColor frame(70, 70, 70);
    struct Case {
        const char* name;
        const char* bt;
        QColor corner;
        QColor edge;
        QColor inside;
    };
    // The letter z turns the fill on and f the frame; without z the colour from bc is not used.
    // Two bt entries are joined, so "f" and "z" work like "fz".
    const Case cases[] = {
        {"zf fills and frames", "|bt:zf", frame, frame, fill},
        {"zd only fills", "|bt:zd", fill, fill, fill},
        {"f only frames", "|bt:f", frame, frame, Qt::white},
        {"no z: bc alone paints nothing", "", Qt::white, Qt::white, Qt::white},
        {"entries add up", "|bt:f|bt:z", frame, frame, fill},
    };
    for (const Case& c : cases) {
        // A blank caption on 30 x 20 pixels keeps text out of the way.
        const QImage image = Render(std::string(" |>x:30|y:20|bc:255") + c.bt);
        EXPECT_EQ(image.pixelColor(0, 0), c.corner) << c.name;
        EXPECT_EQ(image.pixelColor(29, 19), c.corner) << c.name;
        EXPECT_EQ(image.pixelColor(15, 19), c.edge) << c.name;
        EXPECT_EQ(image.pixelColor(29, 10), c.edge) << c.name;
        EXPECT_EQ(image.pixelColor(15, 10), c.inside) << c.name;
        // The pixel next to the corner already has the inner colour, so the frame is exactly one
        // pixel wide.
        EXPECT_EQ(image.pixelColor(1, 1), c.inside) << c.name;
    }
}

TEST(TextOverlay, ShadowIsTheSameWhateverItsValue) {
    const std::string base = "Sun|>fn:Arial|fs:30|x:90|y:40|fc:255|bt:zf|bc:16777215";
    const QImage plain = Render(base);
    const QImage shadow = Render(base + "|sh:1");
    // Both a number and a word turn the shadow on in the same way: the value is only tested for
    // being there, not used as a size.
    EXPECT_EQ(Render(base + "|sh:2"), shadow);
    EXPECT_EQ(Render(base + "|sh:yes"), shadow);
    EXPECT_NE(shadow, plain);
    // The halo: soft greys around the text that the plain overlay lacks; the
    // frame is blurred with it, so its corner is no longer (70, 70, 70).
    int greys = 0;
    for (int y = 0; y < shadow.height(); ++y) {
        for (int x = 0; x < shadow.width(); ++x) {
            const QColor c = shadow.pixelColor(x, y);
            // The red text has unequal red and green, and pure black and white are shut out by the
            // bounds, so only in-between tones count.
            greys += (c.red() == c.green() && c.red() > 0 && c.red() < 255) ? 1 : 0;
        }
    }
    EXPECT_GT(greys, 50);
    EXPECT_NE(shadow.pixelColor(0, 0), QColor(70, 70, 70));
    EXPECT_GT(CountPixels(shadow, Qt::red), 0) << "the text itself stays on top";
}

TEST(TextOverlay, InvalidWidthKeepsTheAutomaticWidth) {
    // A width that cannot be read, zero and a negative one all end at the same automatic size, and
    // a negative height does too.
    EXPECT_EQ(Render("Text|>x:wide").size(), Render("Text").size());
    EXPECT_EQ(Render("Text|>x:0").size(), Render("Text").size());
    EXPECT_EQ(Render("Text|>x:-3|y:-1").size(), Render("Text").size());
}

TEST(TextOverlay, FontTypeLetters) {
    const std::string base = "Mon|>fn:Arial|fs:40|x:120|y:45";
    const QImage regular = Render(base);
    const QImage bold = Render(base + "|ft:b");
    const QImage italic = Render(base + "|ft:i");
    const QImage boldItalic = Render(base + "|ft:bi");
    EXPECT_TRUE(FontOf(base + "|ft:bi").QtFont().bold());
    EXPECT_TRUE(FontOf(base + "|ft:bi").QtFont().italic());
    // Bold is compared with regular, and bold italic with italic, so that the slant does not
    // affect the count; thicker strokes must cover more pixels.
    EXPECT_GT(CountPixels(bold, Qt::black), CountPixels(regular, Qt::black));
    EXPECT_GT(CountPixels(boldItalic, Qt::black), CountPixels(italic, Qt::black));
    EXPECT_NE(boldItalic, bold);
    EXPECT_NE(boldItalic, italic);
}

TEST(TextOverlay, OutlineIsBlackAroundTextInItsOwnColour) {
    // White text on a plain dark green, 32768 = 0x008000, so any black pixel can only come from
    // the outline.
    const std::string base = "Key|>fn:Arial|fs:30|x:80|y:35|fc:16777215|bt:z|bc:32768";
    const QImage plain = Render(base);
    const QImage outlined = Render(base + "|ft:o");
    EXPECT_EQ(CountPixels(plain, Qt::black), 0);
    EXPECT_GT(CountPixels(outlined, Qt::black), 20);
    // The same number of white pixels shows that the outline lies around the letters and does not
    // eat into them; it must be painted before the text itself.
    EXPECT_EQ(CountPixels(outlined, Qt::white), CountPixels(plain, Qt::white));
}

TEST(TextOverlay, TextWiderThanTheBitmapIsClipped) {
    // The caption is wider than 40 pixels, so aligning it right puts its start left of the
    // picture. The picture must keep its size and show the part that falls inside.
    const QImage image = Render("A very long caption|>fs:30|x:40|y:30|fa:r");
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_GT(CountPixels(image, Qt::black), 0);
    // The other side is only 2 so that the limit on a single side is met without the limit on the
    // number of pixels.
    EXPECT_EQ(Render("x|>x:100000|y:2").width(), kMaxOverlaySide);
    // The font height must be bounded on its own; x and y fix the picture's size but do nothing
    // about the font.
    EXPECT_EQ(Render("8|>fs:2000000000|x:50|y:50").size(), QSize(50, 50));
    // The largest 32-bit number: adding anything to it before it is limited would overflow.
    EXPECT_EQ(Render("x|>x:2|y:2147483647").height(), kMaxOverlaySide);
}

// A bitmap over the pixel limit is scaled down evenly; a huge font with a
// shadow (every pixel blurred) once kept the host painting for seconds.
TEST(TextOverlay, ABitmapOverThePixelLimitIsScaledDownKeepingItsProportions) {
    const struct {
        const char* overlayText;
        // The sizes fit a limit of 1024 * 1024 = 1048576 pixels. 2048 x 1024 is twice that, so
        // both sides shrink by the root of a half, 0.7071, to 1448 x 724. 4096 x 256 meets it
        // exactly and stays. A width of 100000 is first cut to 4096; 4096 x 300 then shrinks by
        // 0.9238 to 3783 x 277, rounded down so that the limit still holds. In the last case x has
        // no colon and is ignored, so both sides come from the huge font and are cut before
        // scaling.
        QSize size;
    } cases[] = {
        {"x|>x:4096|y:4096|sh:1", QSize(1024, 1024)},
        {"x|>x:2048|y:1024", QSize(1448, 724)},
        {"x|>x:4096|y:256", QSize(4096, 256)},
        {"x|>x:100000|y:300", QSize(3783, 277)},
        {"12:30|>fn:Arial|fs:82255|x|bd:256|sh:1", QSize(1024, 1024)},
    };
    for (const auto& c : cases) {
        const QImage image = Render(c.overlayText);
        EXPECT_EQ(image.size(), c.size) << c.overlayText;
        // One factor is widened first so that the product is worked out in 64 bits.
        EXPECT_LE(std::int64_t{image.width()} * image.height(), kMaxOverlayPixels);
    }
}

TEST(TextOverlay, TheSystemsOwnOverlaysRender) {
    struct Case {
        const char* name;
        const char* overlayText;
        QSize size;
        // The text colour as Qt sees it: fc:8388608 is 0x800000, which has its 128 in the blue
        // byte and so is (0, 0, 128).
        QColor text;
    };
    const Case cases[] = {
        {"loading banner",
         "  Loading...|>fn:Times New "
         "Roman|fs:31|ft:i|x:145|y:34|fc:8388608|bc:16777215|bd:16756834|sh:3|bt:fz",
         QSize(145, 34), QColor(0, 0, 128)},
        {"clock display",
         " 12:45|>fn:Arial|fs:44|x:115|y:44|fc:0|ft:b|fa:c|bt:zf|bc:15921906|bd:8421504",
         QSize(115, 44), Qt::black},
        {"calculator key",
         "\xD6|>x:48|y:48|fn:Symbol|fs:46|ft:b|fa:c|sh:1|bt:z|bc:16777215|bd:12632256",
         QSize(48, 48), Qt::black},
        {"calculator display",
         " 3.1415|>fn:System|fs:45|x:266|y:44|fc:0|ft:b|bt:zd|bc:7962983|bd:10988952|sh:2",
         QSize(266, 44), Qt::black},
    };
    for (const Case& c : cases) {
        const QImage image = Render(c.overlayText);
        EXPECT_EQ(image.size(), c.size) << c.name;
        // Counts pixels of exactly the text colour, so a caption left out, or drawn in another
        // colour, fails even when the size is right.
        EXPECT_GT(CountPixels(image, c.text), 10) << c.name;
    }
}

TEST(TextOverlay, ArbitraryOverlayTextsRenderWithoutFault) {
    // Pieces of overlay texts and stray bytes glued at random: every result must be a
    // picture within the size bounds.
    const std::vector<std::string> pieces = {"|>",
                                             "|",
                                             ":",
                                             "x:",
                                             "y:",
                                             "fs:",
                                             "fn:",
                                             "ft:",
                                             "fa:",
                                             "bt:",
                                             "bc:",
                                             "bd:",
                                             "sh:",
                                             "fc:",
                                             "0",
                                             "-7",
                                             "12",
                                             "400",
                                             "99999999999",
                                             "biox",
                                             "zfd",
                                             "cr",
                                             "Symbol",
                                             "Wingdings",
                                             "System",
                                             "Arial",
                                             "\xD6",
                                             "\xF3",
                                             std::string(1, '\0'),
                                             "\xFF",
                                             " ",
                                             "w"};
    // A fixed seed makes a failure repeatable. Taking the remainder directly, and not through a
    // standard distribution, keeps the strings the same with each standard library.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string overlayText;
        // Gives 0 to 11 pieces. None at all means an empty overlay text, which must still give a
        // picture and not a null one.
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            // The pieces include a number too large for 32 bits and a real zero byte, which is why
            // that one is built as std::string(1, '\0'): a plain literal would end before it.
            overlayText += pieces[random() % pieces.size()];
        }
        const QImage image = Render(overlayText);
        ASSERT_FALSE(image.isNull()) << overlayText;
        ASSERT_LE(image.width(), kMaxOverlaySide) << overlayText;
        ASSERT_LE(image.height(), kMaxOverlaySide) << overlayText;
    }
}

TEST(TextOverlay, SavesATwentyFourBitBmpThatReadsBackAsTheInMemoryPicture) {
    QTemporaryDir dir;
    const QString path = dir.filePath("overlay.bmp");
    const std::string banner = "  Loading...|>fs:31|ft:i|x:145|y:34|bc:16777215|bd:16756834|sh:3";
    // With a path the picture is drawn and saved, and the result tells whether that worked.
    ASSERT_TRUE(RenderTextOverlay(banner, path));
    // QImage equality includes the pixel format, so each reader is paired with a picture of its
    // own format: Qt's reader with RenderTextOverlayImage here, and ReadPicture with Render
    // further down.
    EXPECT_EQ(RenderTextOverlayImage(banner), QImageReader(path).read())
        << "a picture shown from memory looks as the one loaded from its file did";
    // Written over the banner, so the file must also be cut down from the larger picture to this
    // one.
    ASSERT_TRUE(RenderTextOverlay("7|>x:48|y:48|fn:Symbol|fs:46|fa:c|bt:z|bc:255", path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(54);
    // Must hold before byte 28 is looked at.
    ASSERT_EQ(header.size(), 54);
    EXPECT_EQ(header.left(2), QByteArray("BM"));
    EXPECT_EQ(static_cast<int>(header[28]), 24);
    const QImage back = ReadPicture(path, PictureKind::Bmp);
    EXPECT_EQ(back, Render("7|>x:48|y:48|fn:Symbol|fs:46|fa:c|bt:z|bc:255"));
    // As with WriteBmp24, a folder that does not exist makes the call return false.
    EXPECT_FALSE(RenderTextOverlay("7", dir.filePath("missing/x.bmp")));
}

}  // namespace
}  // namespace tesmo::paint
