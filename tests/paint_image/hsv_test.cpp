/*
 * Checks the hue change of whole pictures and the two conversions below it, RgbToHsv and HsvToRgb.
 * Channels and value run from 0 to 255, hue is in degrees and saturation goes from 0 to 1. Colours
 * are converted there and back, and the remaining cases fix what happens at the ends: black
 * without a hue, hues outside the circle, and greys.
 */
#include "host/paint/image/hsv.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/paint/image/pixel_format.h"

namespace tesmo::paint {
namespace {

TEST(HueShift, RecoloursPixelsByTheSystemsRules) {
    struct Case {
        const char* name;
        QColor in;
        float shift;
        QColor out;
    };
    // A hue past the end loses 359, not 360: blue is 240, plus 130 is 370, less 359 is 11, and
    // green becomes 255 * 11 / 60 = 46.75, stored as 47. A hue below zero is set to 0 and does not
    // wrap, so red by -30 stays red.
    const Case cases[] = {
        {"red by 120 is green", QColor(255, 0, 0), 120, QColor(0, 255, 0)},
        {"red by 240 is blue", QColor(255, 0, 0), 240, QColor(0, 0, 255)},
        {"negative hue stops at 0", QColor(255, 0, 0), -30, QColor(255, 0, 0)},
        {"past 359 only 359 comes off", QColor(0, 0, 255), 130, QColor(255, 47, 0)},
        {"black stays", QColor(0, 0, 0), 90, QColor(0, 0, 0)},
        {"grey stays", QColor(128, 128, 128), 200, QColor(128, 128, 128)},
        {"white stays", QColor(255, 255, 255), -45, QColor(255, 255, 255)},
        {"value and saturation kept", QColor(200, 100, 100), 120, QColor(100, 200, 100)},
    };
    for (const Case& c : cases) {
        QImage image(3, 2, kPaintFormat);
        image.fill(c.in);
        HueShift(image, c.shift);
        // Looks at the last pixel of the last row, so a loop that stops early or mistakes the
        // padding of a three-pixel row is noticed.
        EXPECT_EQ(image.pixelColor(2, 1), c.out) << c.name;
    }
}

TEST(HueShift, ConvertsOtherFormatsToTwentyFourBits) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0));
    HueShift(image, 120);
    EXPECT_EQ(image.format(), kPaintFormat);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 255, 0));
}

TEST(Hsv, BlackHasNoHueAndComesBackBlack) {
    const Hsv hsv = RgbToHsv(0, 0, 0);
    // NaN is not equal to itself, so EXPECT_EQ could never pass here.
    EXPECT_TRUE(std::isnan(hsv.hue));
    EXPECT_EQ(hsv.saturation, 0);
    EXPECT_EQ(hsv.value, 0);
    // Starts at 7 so that the zeros below prove that HsvToRgb wrote them.
    float r = 7, g = 7, b = 7;
    HsvToRgb(hsv, r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
}

TEST(Hsv, HexconeHues) {
    struct Case {
        const char* name;
        float r, g, b, h, s, v;
    };
    // Magenta comes out as -60 and is moved up by 360 to 300. Pale blue has saturation (200 - 100)
    // / 200 = 0.5.
    const Case cases[] = {
        {"red", 255, 0, 0, 0, 1, 255},
        {"yellow", 255, 255, 0, 60, 1, 255},
        {"cyan", 0, 128, 128, 180, 1, 128},
        {"magenta wraps below 0", 255, 0, 255, 300, 1, 255},
        {"pale blue", 100, 100, 200, 240, 0.5f, 200},
    };
    for (const Case& c : cases) {
        const Hsv hsv = RgbToHsv(c.r, c.g, c.b);
        EXPECT_FLOAT_EQ(hsv.hue, c.h) << c.name;
        EXPECT_FLOAT_EQ(hsv.saturation, c.s) << c.name;
        EXPECT_FLOAT_EQ(hsv.value, c.v) << c.name;
        float r = -1, g = -1, b = -1;
        HsvToRgb(hsv, r, g, b);
        EXPECT_FLOAT_EQ(r, c.r) << c.name;
        EXPECT_FLOAT_EQ(g, c.g) << c.name;
        EXPECT_FLOAT_EQ(b, c.b) << c.name;
    }
}

TEST(Hsv, OutputsLeftAloneForTinySaturationOrHueOutOfRange) {
    // HsvToRgb writes nothing for these, so a caller must put usable values, such as the grey
    // itself, into r, g and b before the call.
    const Hsv cases[] = {{120, 0.0001f, 50}, {120, 0, 50}, {400, 1, 50}, {719, 1, 50}};
    for (const Hsv& hsv : cases) {
        float r = 1, g = 2, b = 3;
        HsvToRgb(hsv, r, g, b);
        EXPECT_EQ(r, 1) << hsv.hue << " " << hsv.saturation;
        EXPECT_EQ(g, 2) << hsv.hue << " " << hsv.saturation;
        EXPECT_EQ(b, 3) << hsv.hue << " " << hsv.saturation;
    }
}

}  // namespace
}  // namespace tesmo::paint
