/*
 * Checks the rounding of MulDiv first, then the gradients whose band edges rest on it.
 * GradientFill paints bands from the top row down onto a white canvas and returns a colour, and
 * the tests read single pixels back as ColourRef values to see which band covers which row.
 * Expected colours are either written out as grey levels or taken from GradientBandColour.
 */
#include "host/paint/image/gradient_fill.h"

#include <gtest/gtest.h>

#include "host/paint/image/pixel_format.h"

namespace tesmo::paint {
namespace {

// A ColourRef keeps red in its lowest byte and blue in its third, so 0x0000FF is red; black and
// white read the same either way.
constexpr ColourRef kBlack = 0x000000;
constexpr ColourRef kWhite = 0xFFFFFF;

ColourRef At(const QImage& image, int x, int y) {
    return FromQColor(image.pixelColor(x, y));
}

ColourRef Grey(int level) {
    return MakeColourRef(level, level, level);
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFailsOnZero) {
    struct Case {
        const char* name;
        // The result is number * numerator / denominator: 7 * 2 / -4 = -3.5 rounds to -4.
        // 2000000000 * 3 does not fit in 32 bits, but the quotient does, so the product needs a
        // wider type. Failure is told by -1, which is also a possible true result.
        std::int32_t number, numerator, denominator, expected;
    };
    const Case cases[] = {
        {"exact", 6, 10, 3, 20},
        {"half rounds up", 1, 3, 2, 2},
        {"negative half rounds away from zero", -1, 3, 2, -2},
        {"below half rounds down", 1, 30, 50, 1},
        {"negative denominator", 7, 2, -4, -4},
        {"no 32-bit overflow in the product", 2000000000, 3, 4, 1500000000},
        {"division by zero", 5, 5, 0, -1},
        {"result too large", 2000000000, 2000000000, 1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected) << c.name;
    }
}

TEST(GradientFill, FiftyBandsOverOneHundredRowsTakeTwoRowsEach) {
    QImage image = MakeCanvas(4, 100);
    const ColourRef last = GradientFill(image, QRect(0, 0, 4, 100), kBlack, kWhite, 50);
    // The last band stops one step short of white: 49 * 5.1 = 249.9 rounds to 250.
    EXPECT_EQ(last, Grey(250));
    struct Case {
        int band;
        int level;
    };
    // The step 255 / 50 is taken in double precision: 25 * 5.1 comes out just
    // below 127.5 and 45 * 5.1 just below 229.5, 5 * 5.1 exactly 25.5.
    const Case cases[] = {{0, 0},    {1, 5},    {5, 26},   {10, 51},  {15, 76},
                          {25, 127}, {35, 178}, {45, 229}, {48, 245}, {49, 250}};
    for (const Case& c : cases) {
        // Band b covers rows 2b and 2b + 1, so band 25 is looked for in rows 50 and 51, once in
        // the first column and once in the last.
        EXPECT_EQ(At(image, 0, 2 * c.band), Grey(c.level)) << "band " << c.band;
        EXPECT_EQ(At(image, 3, 2 * c.band + 1), Grey(c.level)) << "band " << c.band;
    }
}

TEST(GradientFill, MoreBandsThanRowsLeavesSomeEmptyAndNoneOverlap) {
    QImage image = MakeCanvas(2, 30);
    // Band 1 runs from 0.6 to 1.2, and both round to 1, so it has no row; band 2 runs from 1 to 2
    // and shows in row 1.
    GradientFill(image, QRect(0, 0, 2, 30), kBlack, kWhite, 50);
    // Row r shows the one band whose [MulDiv(i, 30, 50), MulDiv(i + 1, 30, 50))
    // holds it: bands 1, 3 and 6 are empty.
    struct Case {
        int row;
        int band;
    };
    const Case cases[] = {{0, 0}, {1, 2}, {2, 4}, {3, 5}, {4, 7}, {5, 9}, {28, 47}, {29, 49}};
    for (const Case& c : cases) {
        EXPECT_EQ(At(image, 1, c.row), GradientBandColour(kBlack, kWhite, c.band, 50))
            << "row " << c.row;
    }
    for (int row = 1; row < 30; ++row) {
        // The low byte is enough for greys. A strict rise from row to row means that no band shows
        // twice and none is painted over by an earlier one.
        EXPECT_GT(At(image, 0, row) & 0xFF, At(image, 0, row - 1) & 0xFF) << "row " << row;
    }
}

TEST(GradientFill, BandsCountFromTheTopRowAndStayInsideTheColumns) {
    QImage image = MakeCanvas(8, 20);
    // The rectangle covers columns 2 to 4, so columns 1 and 5 must keep the white of the canvas.
    GradientFill(image, QRect(2, 10, 3, 5), MakeColourRef(255, 0, 0), MakeColourRef(0, 0, 255), 5);
    // Height 5 in 5 bands: rows 0..4, whatever the rectangle's top.
    EXPECT_EQ(At(image, 2, 0), MakeColourRef(255, 0, 0));
    EXPECT_EQ(At(image, 4, 4), GradientBandColour(0x0000FF, 0xFF0000, 4, 5));
    EXPECT_EQ(At(image, 2, 5), kWhite);
    EXPECT_EQ(At(image, 1, 0), kWhite);
    EXPECT_EQ(At(image, 5, 0), kWhite);
}

TEST(GradientFill, BandCountOutsideTheTableIsBounded) {
    QImage image = MakeCanvas(1, 10);
    // With no bands the start colour is returned and the canvas is left alone.
    EXPECT_EQ(GradientFill(image, QRect(0, 0, 1, 10), kBlack, kWhite, 0), kBlack);
    EXPECT_EQ(image, MakeCanvas(1, 10));
    // 1000 bands act as 500: the last band is one 500th short of white.
    EXPECT_EQ(GradientFill(image, QRect(0, 0, 1, 10), kBlack, kWhite, 1000),
              GradientBandColour(kBlack, kWhite, 499, 500));
}

}  // namespace
}  // namespace tesmo::paint
