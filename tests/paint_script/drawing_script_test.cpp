// What scripts paint: shapes pixel by pixel where the rules are exact, the line
// rules (length, skipping, conditions, slots, random forms) through their effect.

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "host/paint/script/drawing_script.h"
#include "tests/paint_script/script_test_support.h"

namespace tesmo::paint {
namespace {

using test::CountColour;
using test::InkBox;
using test::InkGroups;
using test::kBlack;
using test::kWhite;
using test::Paint;
using test::PixelAt;
using test::ScriptedRandom;

// PixelAt results are compared with these. A ColourRef holds red in its low byte, which is why the
// gradient cases below write red as 255 and blue as 16711680 (255 * 65536).
constexpr ColourRef kRed = MakeColourRef(255, 0, 0);
constexpr ColourRef kBlue = MakeColourRef(0, 0, 255);

TEST(DrawingScript, FramedPanelWithDisc) {
    const ScriptRunResult run = Paint({"size:210,50", "rect:0,0,210,50", "fcircle:25,41,5"});
    ASSERT_TRUE(run.Ok()) << run.error;
    const QImage& img = run.canvas;
    ASSERT_EQ(img.size(), QSize(210, 50));
    ASSERT_EQ(img.format(), QImage::Format_RGB888);
    // The frame runs along every border pixel and nowhere inside.
    for (int x = 0; x < 210; ++x) {
        ASSERT_EQ(PixelAt(img, x, 0), kBlack) << x;
        ASSERT_EQ(PixelAt(img, x, 49), kBlack) << x;
    }
    // Columns 0 and 209 belong to the side frame, so the check for a frame only one pixel thick
    // starts at 1 and stops at 208.
    for (int x = 1; x < 209; ++x) {
        ASSERT_EQ(PixelAt(img, x, 1), kWhite) << x;
    }
    for (int y = 0; y < 50; ++y) {
        ASSERT_EQ(PixelAt(img, 0, y), kBlack) << y;
        ASSERT_EQ(PixelAt(img, 209, y), kBlack) << y;
    }
    // The disc is filled black (rect left the brush black) and no bigger than its
    // square (20, 36)-(30, 46).
    EXPECT_EQ(PixelAt(img, 25, 41), kBlack);
    // This point lies 3 left of and 2 above the centre, well within the radius of 5, so it tells a
    // filled disc from a bare centre dot.
    EXPECT_EQ(PixelAt(img, 22, 39), kBlack);
    // The search area covers x 2..207 and y 2..47, which keeps the frame out of the box. QRect
    // built from two points includes both, so 20..29 and 36..45 mean a disc 10 pixels across:
    // centre minus radius is painted, centre plus radius is not.
    EXPECT_EQ(InkBox(img, QRect(2, 2, 206, 46)), QRect(QPoint(20, 36), QPoint(29, 45)));
    // Corners of the square are outside the disc.
    EXPECT_EQ(PixelAt(img, 20, 36), kWhite);
    EXPECT_EQ(PixelAt(img, 29, 45), kWhite);
    EXPECT_EQ(PixelAt(img, 40, 20), kWhite);
}

// One script and the few pixels that decide whether its rule holds. The lines run as a complete
// script, so each case has to set its own size, and the name is what a failure prints.
struct PixelCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::pair<QPoint, ColourRef>> pixels;
};

// Several cases read a state that cannot be inspected directly, such as the brush, by painting
// with it afterwards. After "gradient", for example, "clear" covers the whole canvas, so the pixel
// at (0, 0) shows the brush colour left behind: 250, the last band, not the end colour 255.
TEST(DrawingScript, ShapeRules) {
    // Worked values: the steep line from (2, 0) to (4, 8) moves a quarter pixel per row, so row 4
    // is at x 3 and row 7 at 3.75, rounded to 4. Components 511, 256 and -256 reduce to 255, 0 and
    // 0. "line:0,7" after "line:0,1,5,1" keeps 5 and 1 in slots 3 and 4, so it runs from (0, 7) to
    // (5, 1) and passes x 4 at height 2.2, which is row 2.
    const PixelCase cases[] = {
        {"line leaves out its end point",
         {"size:10,10", "line:1,1,6,1"},
         {{{1, 1}, kBlack}, {{5, 1}, kBlack}, {{6, 1}, kWhite}, {{0, 1}, kWhite}}},
        {"line drawn backwards leaves out its end point too",
         {"size:10,10", "line:6,1,1,1"},
         {{{6, 1}, kBlack}, {{2, 1}, kBlack}, {{1, 1}, kWhite}}},
        {"steep line steps one pixel per row",
         {"size:10,10", "line:2,0,4,8"},
         {{{2, 0}, kBlack}, {{3, 4}, kBlack}, {{4, 7}, kBlack}, {{4, 8}, kWhite}}},
        {"rect frames with right and bottom exclusive",
         {"size:10,10", "rect:2,2,6,6"},
         {{{2, 2}, kBlack},
          {{5, 5}, kBlack},
          {{5, 2}, kBlack},
          {{6, 6}, kWhite},
          {{3, 3}, kWhite}}},
        {"upside-down rect draws nothing", {"size:10,10", "rect:6,6,2,2"}, {{{2, 2}, kWhite}}},
        {"frect outlines with the pen and fills with the brush",
         {"size:10,10", "color:255,0,0", "bcolor:0,0,255", "frect:1,1,5,5"},
         {{{1, 1}, kRed}, {{4, 4}, kRed}, {{2, 2}, kBlue}, {{3, 3}, kBlue}, {{5, 5}, kWhite}}},
        {"rect leaves the brush solid black for later fills",
         {"size:10,10", "bcolor:0,0,255", "rect:0,0,1,1", "frect:2,2,8,8"},
         {{{4, 4}, kBlack}}},
        {"circle is not filled",
         {"size:30,30", "bcolor:0,0,255", "circle:15,15,10"},
         {{{15, 5}, kBlack}, {{15, 15}, kWhite}}},
        {"clear fills the area with the brush",
         {"size:4,4", "bcolor:255,0,0", "clear"},
         {{{0, 0}, kRed}, {{3, 3}, kRed}}},
        {"colour components are taken modulo 256",
         {"size:4,4", "bcolor:511,256,-256", "clear"},
         {{{0, 0}, MakeColourRef(255, 0, 0)}}},
        {"gradient leaves the brush at its last band",
         {"size:4,100", "gradient:0,16777215", "clear"},
         {{{0, 0}, MakeColourRef(250, 250, 250)}}},
        {"gradient paints top to bottom",
         {"size:4,100", "gradient:255,16711680"},
         {{{0, 0}, kRed}, {{0, 99}, MakeColourRef(5, 0, 250)}}},
        {"a missing argument comes from the slot of the line before",
         {"size:10,10", "line:0,1,5,1", "line:0,7"},
         {{{0, 7}, kBlack}, {{4, 2}, kBlack}, {{5, 1}, kWhite}}},
        {"drawing before size has no effect",
         {"bcolor:255,0,0", "clear", "line:0,0,4,4", "size:4,4"},
         {{{0, 0}, kWhite}, {{1, 1}, kWhite}}},
        {"commands match by their first letters",
         {"size:4,4", "bcolor:255,0,0", "clearly"},
         {{{2, 2}, kRed}}},
        {"unknown words and empty lines do nothing",
         {"size:4,4", "", "paint:1,2", "Clear", " clear"},
         {{{2, 2}, kWhite}}},
    };
    for (const PixelCase& c : cases) {
        const ScriptRunResult run = Paint(c.lines);
        // A failed run ends the whole test here, because its pixels would mean nothing; a wrong
        // pixel below is only recorded and the remaining cases still run.
        ASSERT_TRUE(run.Ok()) << c.name << ": " << run.error;
        for (const auto& [p, colour] : c.pixels) {
            EXPECT_EQ(PixelAt(run.canvas, p.x(), p.y()), colour)
                << c.name << " at " << p.x() << "," << p.y();
        }
    }
}

// The rim of an ellipse, pixel by pixel: closed, with no pixel of the inside
// painted by the pen, whether it is filled or not and where the surface cuts it.
TEST(DrawingScript, EllipseRimIsExact) {
    // The expected picture is written as text, one string per canvas row, so the number and length
    // of the strings must equal the height and width given in the size line.
    struct RimCase {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> rows;  // '#' pen (red), 'o' brush (blue), '.' untouched
    };
    // "circle:5,4,4" spans the square (1, 0)-(9, 8) with right and bottom exclusive, so ink fills
    // columns 1..8 and rows 0..7 and the last row stays blank. The cut case has the same radius
    // around (1, 1), so its square starts at (-3, -3); its first row is row 3 of the full disc
    // from the fifth character on, and the rim must not close up along the canvas edge.
    const RimCase cases[] = {
        {"outline",
         {"size:11,9", "color:255,0,0", "circle:5,4,4"},
         {"....##.....", "..##..##...", ".#......#..", ".#......#..", ".#......#..",
          ".#......#..", "..##..##...", "....##.....", "..........."}},
        {"filled",
         {"size:11,9", "color:255,0,0", "bcolor:0,0,255", "fcircle:5,4,4"},
         {"....##.....", "..##oo##...", ".#oooooo#..", ".#oooooo#..", ".#oooooo#..",
          ".#oooooo#..", "..##oo##...", "....##.....", "..........."}},
        {"cut by the surface's left and top edges",
         {"size:7,6", "color:255,0,0", "bcolor:0,0,255", "fcircle:1,1,4"},
         {"oooo#..", "oooo#..", "oooo#..", "oo##...", "##.....", "......."}},
    };
    for (const RimCase& c : cases) {
        const ScriptRunResult run = Paint(c.lines);
        ASSERT_TRUE(run.Ok()) << c.name << ": " << run.error;
        std::vector<std::string> rows;
        for (int y = 0; y < run.canvas.height(); ++y) {
            std::string row;
            for (int x = 0; x < run.canvas.width(); ++x) {
                const ColourRef colour = PixelAt(run.canvas, x, y);
                // Pen and brush have different colours so that a rim pixel painted inside the fill
                // shows up as '#' where 'o' is due. With both black the two could not be told
                // apart.
                row += colour == kRed ? '#' : colour == kBlue ? 'o' : '.';
            }
            rows.push_back(row);
        }
        // Comparing all rows at once also checks the canvas size, and a failure prints both
        // pictures.
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// A script that never sets a size is not an error: painting, blurring and even a random gradient
// pass without effect, and the result is a null image. Callers have to check for that before
// reading pixels.
TEST(DrawingScript, ScriptWithoutSizeLeavesAnEmptyCanvas) {
    const ScriptRunResult run = Paint({"bcolor:1,2,3", "clear", "blur:3", "gradient"});
    ASSERT_TRUE(run.Ok()) << run.error;
    EXPECT_TRUE(run.canvas.isNull());
}

TEST(DrawingScript, BackgroundIsStretchedOverTheCanvas) {
    // Two source pixels over eight columns give each one four columns: red for x 0..3, blue for x
    // 4..7. The checks sit on both sides of that border and expect pure colours, so the stretching
    // must not blend neighbours. Rows 0 and 2 show that the single source row reaches the full
    // height.
    QImage picture(2, 1, QImage::Format_RGB888);
    picture.setPixelColor(0, 0, QColor(255, 0, 0));
    picture.setPixelColor(1, 0, QColor(0, 0, 255));
    const ScriptRunResult run = Paint({"size:8,3"}, "", picture);
    ASSERT_TRUE(run.Ok());
    EXPECT_EQ(PixelAt(run.canvas, 0, 0), kRed);
    EXPECT_EQ(PixelAt(run.canvas, 3, 2), kRed);
    EXPECT_EQ(PixelAt(run.canvas, 4, 0), kBlue);
    EXPECT_EQ(PixelAt(run.canvas, 7, 2), kBlue);
}

// Each case runs after a prologue that sets a 4 by 4 white canvas and a red brush. One pixel then
// answers the question: red means a "clear" was carried out, white means it was dropped or
// skipped.
TEST(DrawingScript, LineRules) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* parameters;
        ColourRef expected;  // colour of the canvas after the lines
    };
    // The word has 5 letters, so 245 blanks make exactly 250 characters, the longest line that
    // still runs. The blanks do not disturb the command, since only its first letters are matched.
    const std::string clear250 = "clear" + std::string(245, ' ');
    const std::string clear251 = "clear" + std::string(246, ' ');
    // Before substitution this is 5 + 240 + 4 = 249 characters and would fit. Replacing LONG by
    // seven letters makes it 252, over the limit, so the length must be measured on the
    // substituted text. The "Q=" case goes the other way, from 251 down to 250.
    const std::string grow = "clear" + std::string(240, ' ') + "LONG";
    const Case cases[] = {
        {"conditional line with yes runs", {"if ppr2 clear"}, "ppr1=no;ppr2=yes", kRed},
        {"conditional line with no is dropped", {"if ppr1 clear"}, "ppr1=no;ppr2=yes", kWhite},
        {"a line of 250 characters runs", {clear250}, "", kRed},
        {"a line of 251 characters is dropped", {clear251}, "", kWhite},
        {"the length counts after substitution", {grow}, "LONG=xxxxxxx", kWhite},
        {"substitution can shorten a line to fit", {clear250 + "Q"}, "Q=", kRed},
        {"lines between braces are skipped", {"{", "clear", "}"}, "", kWhite},
        {"the closing brace ends the skipping", {"{", "}", "clear"}, "", kRed},
        {"the opening brace line itself is skipped", {"{clear", "}"}, "", kWhite},
        {"skipped lines do not run", {"{", "bcolor:0,0,0", "}", "clear"}, "", kRed},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"size:4,4", "bcolor:255,0,0"};
        // The case's lines must follow the prologue: a "clear" before the size line would have no
        // effect, and one before the brush colour would not paint red.
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        const ScriptRunResult run = Paint(lines, c.parameters);
        ASSERT_TRUE(run.Ok()) << c.name;
        EXPECT_EQ(PixelAt(run.canvas, 2, 2), c.expected) << c.name;
    }
}

// The scripted source hands out the listed values and records the range of each request. Comparing
// that record fixes both the number and the order of the draws, which scripts with random forms
// depend on as much as on the result.
TEST(DrawingScript, RandomForms) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<int> values;
        std::vector<int> asked;  // the ranges drawn from, in order
        std::vector<std::pair<QPoint, ColourRef>> pixels;
    };
    // In the first case "bcolor" takes 10, 20, 30, then "frect" takes the corners (12, 7) and (2,
    // 1). Ordered, they are (2, 1)-(12, 7), whose last painted pixel is (11, 6). The random circle
    // takes radius 3 first, then centre (20, 10), so its top is at row 7. In the slot case the
    // square (15, 15)-(25, 25) gives "arectz" cells of 10 by 10, so the cell at 0 ends at pixel 9.
    const Case cases[] = {
        {"bcolor alone draws its colour into slots 1..3, and frect without arguments "
         "draws at random corners, ordered",
         {"size:20,10", "bcolor", "frect"},
         {10, 20, 30, 12, 7, 2, 1},
         {255, 255, 255, 20, 10, 20, 10},
         {{{2, 1}, kBlack}, {{11, 6}, kBlack}, {{5, 3}, MakeColourRef(10, 20, 30)}}},
        {"an empty first argument makes the whole line random",
         {"size:4,4", "color:,5,5", "line:0,1,4,1"},
         {40, 50, 60},
         {255, 255, 255},
         {{{0, 1}, MakeColourRef(40, 50, 60)}}},
        {"an invalid first argument makes the line random",
         {"size:4,4", "bcolor:red,0,0", "clear"},
         {1, 2, 3},
         {255, 255, 255},
         {{{0, 0}, MakeColourRef(1, 2, 3)}}},
        {"circle draws radius, then centre",
         {"size:40,40", "circle"},
         {3, 20, 10},
         {50, 40, 40},
         {{{20, 7}, kBlack}, {{20, 10}, kWhite}}},
        {"circle leaves its square (15, 15)-(25, 25) in slots 1..4 for the cell size",
         {"size:40,40", "circle:20,20,5", "arectz", "afrectr:0,0,0,0,1,1"},
         {},
         {},
         {{{9, 9}, kBlack}, {{10, 10}, kWhite}}},
        {"textout without arguments writes the sample text",
         {"size:300,40", "textout"},
         {5, 5},
         {255, 255},
         {}},
        {"gradient draws two colours",
         {"size:4,100", "gradient"},
         {0, 0, 0, 255, 255, 255},
         {255, 255, 255, 255, 255, 255},
         {{{0, 0}, kBlack}, {{0, 99}, MakeColourRef(250, 250, 250)}}},
        {"blur and size have no random form", {"size", "blur"}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // A new source for each case, since it keeps its place in the values and its record of
        // requests. An empty record means that the script must not have drawn at all.
        ScriptedRandom random(c.values);
        const ScriptRunResult run = Paint(c.lines, "", QImage(), random.Draw());
        ASSERT_TRUE(run.Ok()) << c.name;
        EXPECT_EQ(random.asked, c.asked) << c.name;
        for (const auto& [p, colour] : c.pixels) {
            EXPECT_EQ(PixelAt(run.canvas, p.x(), p.y()), colour)
                << c.name << " at " << p.x() << "," << p.y();
        }
    }
}

TEST(DrawingScript, SampleTextHasInk) {
    // Both coordinates are drawn as 5, so the text starts at (5, 5) and its ink may not lie left
    // of or above that point.
    ScriptedRandom random({5, 5});
    const ScriptRunResult run = Paint({"size:300,40", "textout"}, "", QImage(), random.Draw());
    const QRect ink = InkBox(run.canvas, run.canvas.rect());
    // The edges and width of an empty box say nothing about the text, so the test stops here if no
    // ink was found.
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 5);
    EXPECT_GE(ink.top(), 5);
    EXPECT_GT(ink.width(), 30);  // eleven characters, not one
}

// Where the ink of a text written around a circle lands: its middle should sit on
// the circle point within a few pixels (glyphs do not fill their cells evenly).
TEST(DrawingScript, TextCircleCentresOnTheCirclePoint) {
    struct Case {
        const char* line;
        QPoint centre;
    };
    // The arguments are centre, radius, angle, offset and text, with 0 degrees at the top and
    // angles growing clockwise. At 90 degrees the point is (100 + 80, 100) = (180, 100). In the
    // last case radius 0 takes the angle out of play, leaving only the offset: (100 + 30, 100 -
    // 40) = (130, 60).
    const Case cases[] = {
        {"textcircle:100,100,80,90,0,0,3", {180, 100}},
        {"textcircle:100,100,80,0,0,0,3", {100, 20}},
        {"textcircle:100,100,80,180,0,0,3", {100, 180}},
        {"textcircle:100,100,80,270,0,0,3", {20, 100}},
        {"textcircle:100,100,0,45,30,-40,3", {130, 60}},
    };
    for (const Case& c : cases) {
        const ScriptRunResult run = Paint({"size:200,200", "textfnt:Arial,24", c.line});
        ASSERT_TRUE(run.Ok()) << c.line;
        const QRect ink = InkBox(run.canvas, run.canvas.rect());
        ASSERT_FALSE(ink.isEmpty()) << c.line;
        EXPECT_LE(std::abs(ink.center().x() - c.centre.x()), 3) << c.line;
        EXPECT_LE(std::abs(ink.center().y() - c.centre.y()), 5) << c.line;
        EXPECT_GT(ink.height(), 12) << c.line;  // the size asked for, not the default
    }
}

// Even an empty text must switch the brush to clear. The first "frect" then draws only its
// outline, where the old brush would have made (10, 10) blue, and "clear" paints nothing, or the
// outline at (5, 5) would be gone. Setting a brush colour ends this state, as the red square
// shows.
TEST(DrawingScript, TextCircleLeavesTheBrushClear) {
    const ScriptRunResult run =
        Paint({"size:40,40", "bcolor:0,0,255", "textcircle:0,0,0,0,0,0,", "frect:5,5,20,20",
               "clear", "bcolor:255,0,0", "frect:25,25,35,35"});
    ASSERT_TRUE(run.Ok());
    EXPECT_EQ(PixelAt(run.canvas, 5, 5), kBlack);
    EXPECT_EQ(PixelAt(run.canvas, 10, 10), kWhite);
    EXPECT_EQ(PixelAt(run.canvas, 30, 30), kRed);
}

TEST(DrawingScript, ClimbDrawsTwelveTicksInEitherAngleOrder) {
    // The arguments are centre, inner and outer radius, start angle, end angle and step. A full
    // turn in steps of 30 has 12 places, and 360 falls on the tick of 0, so the count is 12 and
    // not 13.
    const ScriptRunResult forward = Paint({"size:200,200", "climb:100,100,70,80,0,360,30"});
    const ScriptRunResult backward = Paint({"size:200,200", "climb:100,100,70,80,360,0,30"});
    ASSERT_TRUE(forward.Ok() && backward.Ok());
    EXPECT_EQ(InkGroups(forward.canvas), 12);
    // The step is positive in both scripts, so the angles have to be put in order first; otherwise
    // 360 to 0 would never advance towards its end.
    EXPECT_EQ(forward.canvas, backward.canvas);
    // 0 degrees points up, 90 right: the ticks end one short of radius 80.
    EXPECT_EQ(PixelAt(forward.canvas, 100, 30), kBlack);
    // The upper tick runs from row 100 - 70 = 30 to row 21. Row 20, at the full radius, is the end
    // point a line leaves out.
    EXPECT_EQ(PixelAt(forward.canvas, 100, 21), kBlack);
    EXPECT_EQ(PixelAt(forward.canvas, 100, 20), kWhite);
    EXPECT_EQ(PixelAt(forward.canvas, 170, 100), kBlack);
    EXPECT_EQ(PixelAt(forward.canvas, 100, 170), kBlack);
}

// With a step of 0 or -30 the angle never gets from 0 to 360. Such a line must be passed over
// without an error, not looped on.
TEST(DrawingScript, ClimbWithAStepThatDoesNotAdvanceDrawsNothing) {
    for (const char* line : {"climb:100,100,70,80,0,360,0", "climb:100,100,70,80,0,360,-30"}) {
        const ScriptRunResult run = Paint({"size:200,200", line});
        ASSERT_TRUE(run.Ok()) << line;
        EXPECT_EQ(InkGroups(run.canvas), 0) << line;
    }
}

TEST(DrawingScript, AtextcirclePutsTheFirstTextAtTheStartAngle) {
    // After centre and radius come the start angle 0 and the step 30, then the labels. "12" is
    // therefore at the top and "3", the fourth label, at 3 * 30 = 90 degrees on the right.
    const ScriptRunResult ring = Paint({"size:200,200", "textfnt:Arial,12",
                                        "atextcircle:100,100,80,0,30,12,1,2,3,4,5,6,7,8,9,10,11"});
    // The same ring is built from single "textcircle" lines, one for each angle. Equal canvases
    // show that both commands share their placement, so a change to one has to be made to the
    // other.
    std::vector<std::string> single = {"size:200,200", "textfnt:Arial,12"};
    const char* labels[] = {"12", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    for (int k = 0; k < 12; ++k) {
        single.push_back("textcircle:100,100,80," + std::to_string(30 * k) + ",0,0," + labels[k]);
    }
    const ScriptRunResult each = Paint(single);
    ASSERT_TRUE(ring.Ok() && each.Ok());
    EXPECT_EQ(ring.canvas, each.canvas);
    // Twelve labels, the top one two digits wide.
    const QRect top = InkBox(ring.canvas, QRect(80, 0, 40, 40));
    ASSERT_FALSE(top.isEmpty());
    EXPECT_LE(std::abs(top.center().x() - 100), 2);
    // The two areas are 40 by 40 squares around (100, 20) and (180, 100), which hold "12" and "3".
    // The wider ink at the top confirms that the first label is there.
    EXPECT_GT(top.width(), InkBox(ring.canvas, QRect(160, 80, 40, 40)).width());
}

TEST(DrawingScript, GridOfFortyTwoCellsWithRandomLetters) {
    // There are 7 * 6 = 42 cells, and each takes one letter from a range of 26.
    ScriptedRandom random(std::vector<int>(42, 7));  // 'H' in every cell
    const ScriptRunResult run =
        Paint({"size:200,140", "bcolor:0,0,255", "arectz:0,0,20,15", "afrectr:5,5,25,20,7,6,2,1"},
              "", QImage(), random.Draw());
    ASSERT_TRUE(run.Ok());
    EXPECT_EQ(random.asked, std::vector<int>(42, 26));
    const QImage& img = run.canvas;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 7; ++j) {
            // Cells are 20 by 15 and start every 25 and 20 pixels from (5, 5), so a gap of 5 stays
            // white between them. The last cell starts at (155, 105) and ends at (174, 119), which
            // is why the areas from x 180 and from y 125 must be empty.
            const int left = 5 + 25 * j;
            const int top = 5 + 20 * i;
            EXPECT_EQ(PixelAt(img, left, top), kBlack) << i << "," << j;
            EXPECT_EQ(PixelAt(img, left + 19, top + 14), kBlack) << i << "," << j;
            EXPECT_EQ(PixelAt(img, left + 20, top + 15), kWhite) << i << "," << j;
            // One pixel in from the lower right corner is already brush, so the frame is a single
            // pixel thick.
            EXPECT_EQ(PixelAt(img, left + 18, top + 13), kBlue) << i << "," << j;
            // The letter is black ink inside the cell's blue.
            EXPECT_GT(CountColour(img, QRect(left + 2, top + 1, 16, 13), kBlack), 5)
                << i << "," << j;
        }
    }
    // Nothing past the seventh column or the sixth row.
    EXPECT_EQ(InkBox(img, QRect(180, 0, 20, 140)), QRect());
    EXPECT_EQ(InkBox(img, QRect(0, 125, 200, 15)), QRect());
}

TEST(DrawingScript, GridTextsAndFrames) {
    // Nine arguments give the ninth as every cell's text, no random letters.
    ScriptedRandom random;
    // The cells are 40 by 20 and 50 apart, in two columns and one row. The areas checked leave out
    // a one pixel border on each side, so that a frame could not pass for text.
    const ScriptRunResult texts =
        Paint({"size:100,30", "arectz:0,0,40,20", "arectr:0,0,50,0,2,1,3,2,Ab"}, "", QImage(),
              random.Draw());
    ASSERT_TRUE(texts.Ok());
    EXPECT_TRUE(random.asked.empty());
    EXPECT_FALSE(InkBox(texts.canvas, QRect(1, 1, 38, 18)).isEmpty());
    EXPECT_FALSE(InkBox(texts.canvas, QRect(51, 1, 38, 18)).isEmpty());
    // arectr frames with the brush; a clear brush frames nothing.
    const ScriptRunResult framed =
        Paint({"size:50,30", "bcolor:255,0,0", "arectz:0,0,10,10", "arectr:0,0,20,0,2,1"});
    // The second cell starts at x 20, so its corner there is red. The middle stays white because
    // "arectr" draws only a frame, even with a solid brush.
    EXPECT_EQ(PixelAt(framed.canvas, 20, 0), kRed);
    EXPECT_EQ(PixelAt(framed.canvas, 25, 5), kWhite);
    // Cells off the canvas still draw their letter, and their label may reach in.
    ScriptedRandom letters;
    // Eleven cells 10 apart from -100 put ten outside the canvas and the eleventh at 0. All eleven
    // must ask for a letter, or the later random values of a script would shift with the cells'
    // position. The second grid has one cell at -100 whose text is moved by 122, so the "X" starts
    // at x 22, inside the canvas.
    const ScriptRunResult offCanvas =
        Paint({"size:50,20", "arectz:0,0,10,10", "afrectr:-100,0,10,0,11,1,0,0",
               "afrectr:-100,0,10,0,1,1,122,2,X"},
              "", QImage(), letters.Draw());
    EXPECT_EQ(letters.asked, std::vector<int>(11, 26));
    EXPECT_EQ(PixelAt(offCanvas.canvas, 9, 9), kBlack);  // the eleventh cell, at 0
    EXPECT_FALSE(InkBox(offCanvas.canvas, QRect(11, 0, 39, 20)).isEmpty());
    // The empty "textcircle" is there only to make the brush clear before the frames are drawn.
    const ScriptRunResult clear =
        Paint({"size:50,30", "textcircle:0,0,0,0,0,0,", "arectz:0,0,10,10", "arectr:0,0,20,0,2,1"});
    EXPECT_EQ(InkGroups(clear.canvas), 0);
}

TEST(DrawingScript, TextfntSizeMustBeAnInteger) {
    struct Case {
        const char* line;
        bool ok;
    };
    const Case cases[] = {
        {"textfnt:Arial,12", true},
        {"textfnt:Arial,12.5", false},
        {"textfnt:Arial, ", false},
        {"textfnt:Arial,", true},  // a trailing comma gives no empty size argument
        {"textfnt:Arial,big", false},
        {"textfnt:Arial", true},  // the size comes from the slot the
                                  // size line filled
        {"textfnt:Arial,12,", true},
    };
    for (const Case& c : cases) {
        // The brush and "clear" lines come after the tested one, so a red canvas would show that
        // the run went on past an error.
        const ScriptRunResult run = Paint({"size:4,4", c.line, "bcolor:255,0,0", "clear"});
        EXPECT_EQ(run.Ok(), c.ok) << c.line;
        if (!c.ok) {
            // Lines are counted from 1, and the size line is the first.
            EXPECT_EQ(run.errorLine, 2) << c.line;
            // The run stopped at that line: the clear never happened.
            EXPECT_EQ(PixelAt(run.canvas, 1, 1), kWhite) << c.line;
        }
    }
}

TEST(DrawingScript, OversizedCanvasStopsTheRun) {
    // The canvas would need ten thousand million pixels, so the size line itself has to fail, with
    // an error and not a failed allocation further on.
    const ScriptRunResult run = Paint({"size:100000,100000", "clear"});
    EXPECT_FALSE(run.Ok());
    EXPECT_EQ(run.errorLine, 1);
}

TEST(DrawingScript, HugeCoordinatesAndCountsFinishQuickly) {
    const auto start = std::chrono::steady_clock::now();
    // The line is 4000000000 wide, more than a 32-bit int can hold, so differences need a wider
    // type. The grid asks for 4 * 10^18 cells and the climb for 4000000000 steps, so neither can
    // be finished by visiting them one by one. The last line crosses (25, 25) and checks that
    // ordinary drawing still works after all that.
    const ScriptRunResult run =
        Paint({"size:50,50", "line:-2000000000,-5,2000000000,60", "fcircle:25,25,2000000000",
               "arectz:0,0,1,1", "afrectr:0,0,1,1,2000000000,2000000000",
               "climb:25,25,1,20,-2000000000,2000000000,1", "line:0,25,50,25"});
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(run.Ok());
    EXPECT_EQ(PixelAt(run.canvas, 25, 25), kBlack);
    // The bound is loose on purpose, so a slow machine or a sanitizer build passes while a loop
    // over the full counts does not.
    EXPECT_LT(seconds.count(), 20.0);
}

TEST(DrawingScript, RandomizeSampleGivesAFreshPictureEachRun) {
    // Two different lists of values stand for two runs of the same sample. The canvases must
    // differ, while the size is fixed by the script.
    ScriptedRandom first({17, 200, 33, 120, 40, 90, 7, 230, 11, 100, 150, 60, 4});
    ScriptedRandom second({90, 10, 210, 5, 180, 20, 44, 60, 99, 3, 30, 240, 8});
    const ScriptRunResult a = Paint(RandomizeSampleScript(), "", QImage(), first.Draw());
    const ScriptRunResult b = Paint(RandomizeSampleScript(), "", QImage(), second.Draw());
    ASSERT_TRUE(a.Ok() && b.Ok());
    EXPECT_EQ(a.canvas.size(), QSize(250, 250));
    EXPECT_NE(a.canvas, b.canvas);
}

}  // namespace
}  // namespace tesmo::paint

namespace tesmo::paint {
namespace {

TEST(DrawingScript, DroppedConditionalLineStillFillsTheSlots) {
    // The arguments of "if no line:0,1,5,1" reach the slots before the line is dropped.
    const ScriptRunResult run =
        test::Paint({"size:10,10", "if ppr1 line:0,1,5,1", "line:0,7"}, "ppr1=no");
    ASSERT_TRUE(run.Ok());
    // Row 1 stays white because the line itself was dropped.
    EXPECT_EQ(test::PixelAt(run.canvas, 0, 1), test::kWhite);
    // The short line takes 5 and 1 from slots 3 and 4 and so runs from (0, 7) to (5, 1), through
    // (4, 2). Without the slots filled by the dropped line it would end elsewhere.
    EXPECT_EQ(test::PixelAt(run.canvas, 4, 2), test::kBlack);
}

// Scripts come from things, so the interpreter must get through any text: lines
// built from the command words with arguments of every kind, run under the
// sanitizers in that build, must neither crash nor stall.
TEST(DrawingScript, SurvivesArbitraryLines) {
    const char* words[] = {"size",     "blur",     "line",       "rect",        "frect",  "arectz",
                           "arectr",   "afrectr",  "color",      "bcolor",      "tcolor", "clear",
                           "textout",  "textfnt",  "textcircle", "atextcircle", "climb",  "circle",
                           "fcircle",  "gradient", "if yes ",    "{",           "}",      "",
                           "\xff\x01", "if no "};
    // These cover empty and blank arguments, a lone sign, both ends of the 32-bit range, a
    // fraction, a number too large for a float (1e40), plain words and a byte that is not valid
    // UTF-8 by itself.
    const char* oddArguments[] = {"",    " ", "-",    "1e9",  "-2147483648", "2147483647",
                                  "3.5", "x", "\xe9", "1e40", "Arial",       "Wingdings"};
    // The fixed seed makes a failing script come up again on the next run with the same library.
    std::mt19937 generator(20261215);
    // Returns 0 to n - 1 and needs n of at least 1, as the distribution's upper bound may not be
    // below its lower one.
    const auto pick = [&](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(generator);
    };
    for (int script = 0; script < 40; ++script) {
        std::vector<std::string> lines;
        for (int i = 0; i < 60; ++i) {
            std::string line = words[pick(std::size(words))];
            if (line == "size") {
                // Both sides lie between -5 and 64, so zero and negative sizes occur while the
                // canvas stays small enough for many runs. The width check at the end relies on
                // this upper limit.
                line += ":" + std::to_string(pick(70) - 5) + "," + std::to_string(pick(70) - 5);
            } else if (pick(5) != 0) {
                // One line in five has no colon at all, which reaches the random forms. A count of
                // 0 below gives a colon with nothing after it, and up to 13 arguments go past what
                // the shorter commands take.
                line += ":";
                const int count = pick(14);
                for (int k = 0; k < count; ++k) {
                    line += k ? "," : "";
                    line += pick(3) == 0 ? std::string(oddArguments[pick(std::size(oddArguments))])
                                         : std::to_string(pick(400) - 100);
                }
            }
            lines.push_back(line);
        }
        // The script's own random draws use the same generator, so a change in how many the
        // interpreter makes also changes the scripts built after it.
        const ScriptRunResult run =
            RunDrawingScript(lines, "a=b;c=", QImage(), [&](int n) { return pick(n); });
        // A script may hold no size line that takes effect, which leaves a null canvas with no
        // format to check.
        if (!run.canvas.isNull()) {
            EXPECT_EQ(run.canvas.format(), QImage::Format_RGB888);
            EXPECT_LE(run.canvas.width(), 64);
        }
    }
}

}  // namespace
}  // namespace tesmo::paint
