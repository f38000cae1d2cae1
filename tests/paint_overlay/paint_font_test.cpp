/*
 * Checks how a requested face, height and style become a real Qt font, and how 8-bit text is
 * converted and drawn with it. Each test fills a FontRequest, builds a PaintFont and then either
 * asks Qt about the font or draws on a white canvas and inspects the ink with InkBox and
 * CountPixels. The expected families have to be available to the program, since the tests ask
 * which font Qt really uses. Characters are single bytes whose meaning depends on the face.
 */
#include "host/paint/fonts/paint_font.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <vector>

#include "host/paint/image/pixel_format.h"
#include "tests/paint_overlay/gui_environment.h"

namespace tesmo::paint {
namespace {

using testing::CountPixels;
using testing::InkBox;

// Codes above 127 may turn negative in a signed char, but the byte stays the same: 229 is stored
// as 0xE5.
std::string Code(int code) {
    return std::string(1, static_cast<char>(code));
}

// Places and canvas sizes are the same for each glyph, so two of these pictures differ only if the
// drawn shapes do. A cell 32 high at y = 4 leaves four rows free above and below on a canvas of
// 40.
QImage Glyph(const std::string& face, int code) {
    FontRequest request;
    request.face = face;
    request.height = 32;
    QImage canvas = MakeCanvas(48, 40);
    PaintFont(request).Draw(canvas, 4, 4, Code(code));
    return canvas;
}

TEST(PaintFont, FacesResolveToTheRegisteredTwins) {
    struct Case {
        const char* face;
        const char* family;
        bool forceBold;
    };
    const Case cases[] = {
        {"Arial", "Liberation Sans", false},
        {"arial", "Liberation Sans", false},
        {"Times New Roman", "Liberation Serif", false},
        {"Courier New", "Liberation Mono", false},
        {"Symbol", "Standard Symbols PS", false},
        {"Wingdings", "DejaVu Sans", false},
        {"System", "Liberation Sans", true},
        {"No Such Face", "Liberation Sans", false},
        {"", "Liberation Sans", false},
    };
    for (const Case& c : cases) {
        // The lookup ignores case, as "arial" shows, and both an unknown and an empty name end at
        // Liberation Sans.
        const ResolvedFace face = ResolveFace(c.face);
        EXPECT_EQ(face.family.toStdString(), c.family) << c.face;
        EXPECT_EQ(face.forceBold, c.forceBold) << c.face;
        FontRequest request;
        request.face = c.face;
        const PaintFont font(request);
        // The family really drawn with, not a substitute (a foundry may follow
        // when the same family is also installed system-wide).
        EXPECT_TRUE(QFontInfo(font.QtFont()).family().startsWith(QLatin1String(c.family)))
            << c.face << ": " << QFontInfo(font.QtFont()).family().toStdString();
        // The request does not ask for bold here, so only the face itself can bring it in, as
        // "System" does.
        EXPECT_EQ(QFontInfo(font.QtFont()).bold(), c.forceBold) << c.face;
    }
}

TEST(PaintFont, CellHeightIsTheRequestedHeight) {
    for (const char* face : {"Arial", "Times New Roman", "System", "Symbol", "Wingdings"}) {
        for (int height : {8, 13, 15, 18, 26, 31, 40, 44, 45, 46, 300}) {
            FontRequest request;
            request.face = face;
            request.height = height;
            // Even heights are bold and odd ones regular, so both weights go through the fitting:
            // 8 is bold, 13 is not.
            request.bold = height % 2 == 0;
            const PaintFont font(request);
            EXPECT_EQ(font.CellHeight(), height) << face << " " << height;
            // The largest whole pixel size whose real metrics fit the cell.
            const QFontMetrics metrics(font.QtFont());
            EXPECT_LE(metrics.ascent() + metrics.descent(), height) << face << " " << height;
            QFont larger = font.QtFont();
            // One pixel more must no longer fit. Together with the check above this proves that
            // the size is the largest possible, not just one that fits.
            larger.setPixelSize(font.QtFont().pixelSize() + 1);
            const QFontMetrics largerMetrics(larger);
            EXPECT_GT(largerMetrics.ascent() + largerMetrics.descent(), height)
                << face << " " << height;
        }
    }
}

TEST(PaintFont, NegativeHeightIsTheEmHeightOfAPointSize) {
    // One point is 96 / 72 pixels here: 9 points give 12, and 13 give 17.33, rounded to 17. The
    // minus sign marks the number as an em height instead of a cell height.
    EXPECT_EQ(HeightFromPoints(9), -12);
    EXPECT_EQ(HeightFromPoints(13), -17);
    FontRequest request;
    request.face = "Arial";
    request.height = HeightFromPoints(9);
    // An em height goes straight into the pixel size, without the fitting of ascent and descent
    // that a positive height gets.
    EXPECT_EQ(PaintFont(request).QtFont().pixelSize(), 12);
}

TEST(PaintFont, TextSitsInsideItsCellBelowTheTopLeftCorner) {
    for (const char* face : {"Arial", "Times New Roman"}) {
        FontRequest request;
        request.face = face;
        request.height = 30;
        const PaintFont font(request);
        QImage canvas = MakeCanvas(120, 60);
        // The hex escape takes as many hex digits as follow it; it ends here only because g is not
        // one. A letter from a to f in that place would be swallowed.
        const std::string text = "\xC9gjy|";  // tall capital with accent, descenders
        font.Draw(canvas, 7, 11, text);
        const QRect ink = InkBox(canvas, Qt::white);
        EXPECT_GE(ink.top(), 11) << face;
        // QRect::bottom() is the last row inside, so a cell of 30 rows from 11 allows rows up to
        // 40.
        EXPECT_LT(ink.bottom(), 11 + 30) << face;
        EXPECT_GE(ink.left(), 7) << face;
        EXPECT_LE(ink.right(), 7 + font.TextWidth(text)) << face;
        // A blank canvas or tiny text could slip through some of the limits above, so the ink must
        // also be more than 20 rows high.
        EXPECT_GT(ink.height(), 20) << face;
    }
}

TEST(PaintFont, TextIsDrawnWithoutAntiAliasing) {
    FontRequest request;
    request.face = "Times New Roman";
    request.height = 40;
    request.italic = true;
    QImage canvas = MakeCanvas(200, 50);
    PaintFont(request).Draw(canvas, 0, 0, "Sample", MakeColourRef(0, 0, 255));
    EXPECT_GT(CountPixels(canvas, Qt::blue), 50);
    // The two counts must add up to all 10000 pixels; a single blended edge pixel would be neither
    // blue nor white. Italic is used because slanted strokes are where smoothing would show.
    EXPECT_EQ(CountPixels(canvas, Qt::blue) + CountPixels(canvas, Qt::white), 200 * 50);
}

TEST(PaintFont, OpaqueTextFillsExactlyItsCell) {
    FontRequest request;
    request.face = "Arial";
    request.height = 20;
    const PaintFont font(request);
    QImage canvas = MakeCanvas(100, 40);
    font.DrawOpaque(canvas, 5, 6, "AB", 0, MakeColourRef(255, 0, 0));
    // The cell is filled with red, so its whole area counts as ink on the white canvas and the box
    // must equal the text size, down to the pixel.
    EXPECT_EQ(InkBox(canvas, Qt::white), QRect(QPoint(5, 6), font.TextSize("AB")));
    EXPECT_GT(CountPixels(canvas, Qt::black), 0);
}

TEST(PaintFont, EightBitTextBecomesTheCharactersOfItsFace) {
    struct Case {
        const char* face;
        int code;
        char32_t shown;
    };
    // The same byte means different things: 0x80 is the euro sign in Arial, as in Windows-1252,
    // while Symbol keeps 214 as the character number itself and Wingdings turns 229 into an arrow.
    const Case cases[] = {
        {"Arial", 0x41, U'A'},          {"Arial", 0x80, U'\u20AC'},
        {"Arial", 0xE9, U'\u00E9'},     {"Symbol", 214, 214},
        {"Wingdings", 229, U'\u2199'},  {"Wingdings", 230, U'\u2198'},
        {"Wingdings", 243, U'\u2B04'},  {"Wingdings", 244, U'\u21F3'},
        {"Wingdings", 0x01, U'\u25A1'},
    };
    for (const Case& c : cases) {
        FontRequest request;
        request.face = c.face;
        const QString shown = PaintFont(request).Convert(Code(c.code));
        // Stops the test before at(0) is used on an empty list.
        ASSERT_FALSE(shown.isEmpty()) << c.face << " " << c.code;
        EXPECT_EQ(shown.toUcs4().at(0), c.shown) << c.face << " " << c.code;
    }
}

TEST(PaintFont, SymbolAndWingdingsCodesDrawDistinctGlyphs) {
    struct Case {
        const char* face;
        int code;
    };
    const Case cases[] = {{"Symbol", 211},    {"Symbol", 214},    {"Symbol", 197},
                          {"Wingdings", 229}, {"Wingdings", 230}, {"Wingdings", 243},
                          {"Wingdings", 244}};
    std::vector<QImage> glyphs;
    for (const Case& c : cases) {
        glyphs.push_back(Glyph(c.face, c.code));
        EXPECT_GT(CountPixels(glyphs.back(), Qt::black), 20) << c.face << " " << c.code;
        FontRequest request;
        request.face = c.face;
        const PaintFont font(request);
        const QString shown = font.Convert(Code(c.code));
        // Asks the font itself for the character. The ink count alone would also be met by a box
        // drawn in place of a missing glyph.
        EXPECT_TRUE(QFontMetrics(font.QtFont()).inFontUcs4(shown.toUcs4().at(0)))
            << c.face << " " << c.code;
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
            EXPECT_NE(glyphs[i], glyphs[j]) << cases[i].code << " vs " << cases[j].code;
        }
    }
}

}  // namespace
}  // namespace tesmo::paint
