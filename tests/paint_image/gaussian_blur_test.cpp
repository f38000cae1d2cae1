/*
 * Holds GaussianBlur to the exact bytes that the simpler GaussianBlurStraightforward gives, over
 * noise, hard edges and awkward sizes. Since two equal results could both be wrong, other tests
 * check the kernel's weights, pictures of one colour, and a single white pixel whose spread can be
 * told beforehand. The last tests fix what happens with a wrong pixel format, a null picture and a
 * zero radius. Both blurs change the picture in place, so the tests copy it first wherever they
 * need the original.
 */
#include "host/paint/image/gaussian_blur.h"

#include <gtest/gtest.h>

#include <random>

#include "host/paint/image/pixel_format.h"

namespace tesmo::paint {
namespace {

QImage Uniform(int width, int height, QColor colour) {
    QImage image(width, height, kPaintFormat);
    image.fill(colour);
    return image;
}

// The sequence of mt19937 is fixed by the C++ standard, so a seed gives the same picture on every
// platform. It fills 3 * width bytes through scanLine for each row, because rows may end in
// padding that is not part of the picture.
QImage Noise(int width, int height, std::uint32_t seed) {
    std::mt19937 random(seed);
    QImage image(width, height, kPaintFormat);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int i = 0; i < 3 * width; ++i) {
            row[i] = static_cast<std::uint8_t>(random());
        }
    }
    return image;
}

// Hard black-and-white edges: exact sums of symmetric weights, the values
// most likely to land on or next to a half.
QImage Checker(int width, int height, int cell) {
    QImage image(width, height, kPaintFormat);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With cell = 3 the top row has three white pixels, three black ones and so on; adding
            // the row's cell number swaps the colours every three rows.
            const bool white = ((x / cell) + (y / cell)) % 2 == 0;
            image.setPixelColor(x, y, white ? Qt::white : Qt::black);
        }
    }
    return image;
}

TEST(BlurKernel, KeepsTheWeightsThatMatterAtEightBits) {
    struct Case {
        const char* name;
        double radius;
        int weights;
    };
    const Case cases[] = {
        {"radius 1", 1, 5},
        {"radius 2", 2, 11},
        {"radius 9", 9, 55},
        {"radius 0 is the identity", 0, 1},
        {"negative radius is the identity", -3, 1},
        {"huge radius: the outermost pair always goes", 1000, 199},
    };
    for (const Case& c : cases) {
        const BlurKernel kernel = MakeBlurKernel(c.radius);
        EXPECT_EQ(static_cast<int>(kernel.weights.size()), c.weights) << c.name;
        // A kernel has a centre and reach weights on each side: radius 1 gives 5 weights and reach
        // 2, radius 1000 gives 199 and reach 99.
        EXPECT_EQ(2 * kernel.reach + 1, c.weights) << c.name;
        float sum = 0;
        for (std::size_t i = 0; i < kernel.weights.size(); ++i) {
            // Mirrored weights must be the same float, not just close. The sum below gets a
            // tolerance instead, as up to 199 additions each round a little.
            EXPECT_EQ(kernel.weights[i], kernel.weights[kernel.weights.size() - 1 - i]) << c.name;
            sum += kernel.weights[i];
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f) << c.name;
    }
}

TEST(GaussianBlur, UniformPicturesStayAsTheyAre) {
    const QColor colours[] = {QColor(128, 128, 128), Qt::white, Qt::black, QColor(10, 200, 77)};
    for (const double radius : {1.0, 2.0, 9.0}) {
        for (const QColor& colour : colours) {
            QImage fast = Uniform(23, 17, colour);
            // Copied before the blur, so both versions start from the same pixels.
            QImage plain = fast;
            GaussianBlur(fast, radius);
            GaussianBlurStraightforward(plain, radius);
            // White is the hard case: weights that sum to 0.99999 give 254.997, which would turn
            // into 254 if it were cut off and not rounded.
            EXPECT_EQ(fast, Uniform(23, 17, colour))
                << colour.name().toStdString() << " r" << radius;
            EXPECT_EQ(plain, fast) << colour.name().toStdString() << " r" << radius;
        }
    }
}

TEST(GaussianBlur, MatchesTheStraightforwardLoopExactly) {
    struct Case {
        const char* name;
        QImage image;
        double radius;
    };
    const Case cases[] = {
        {"one pixel", Noise(1, 1, 1), 3},
        {"one pixel wide", Noise(1, 37, 2), 2},
        {"one pixel tall", Noise(41, 1, 3), 2},
        {"narrower than the kernel", Noise(5, 7, 4), 9},
        {"width not a multiple of four values", Noise(67, 31, 5), 1},
        {"fractional radius", Noise(64, 48, 6), 3.7},
        {"small radius", Noise(40, 40, 7), 0.5},
        {"radius 9", Noise(131, 67, 8), 9},
        {"wide kernel", Noise(50, 90, 9), 30},
        {"hard edges", Checker(60, 44, 3), 1},
        {"hard edges, radius 2", Checker(60, 44, 5), 2},
        {"hard edges, radius 9", Checker(97, 61, 7), 9},
    };
    for (const Case& c : cases) {
        // QImage copies share their pixels until one is written to, so blurring these two leaves
        // c.image as it was for the comparison below.
        QImage fast = c.image;
        QImage plain = c.image;
        GaussianBlur(fast, c.radius);
        GaussianBlurStraightforward(plain, c.radius);
        EXPECT_EQ(fast, plain) << c.name;
        // Without this, two functions that did nothing would agree and pass. A picture of one
        // pixel is left out, since repeating that pixel under weights that sum to 1 gives it back.
        if (c.image.width() * c.image.height() > 1) {
            EXPECT_NE(fast, c.image) << c.name << ": the blur changed nothing";
        }
    }
}

TEST(GaussianBlur, OnePixelWideColumnBlursOnlyAlongItsLength) {
    QImage image = Uniform(1, 9, Qt::black);
    image.setPixelColor(0, 4, Qt::white);
    GaussianBlur(image, 1);
    // Radius 1 has reach 2, so the white pixel in row 4 may colour rows 2 to 6, while rows 0, 1, 7
    // and 8 must stay black.
    const BlurKernel kernel = MakeBlurKernel(1);
    // Row pass: one pixel repeated, unchanged. Column pass spreads the white
    // pixel over the kernel's reach and keeps the column symmetric.
    for (int y = 0; y < 9; ++y) {
        const int distance = std::abs(y - 4);
        EXPECT_EQ(image.pixelColor(0, y), image.pixelColor(0, 8 - y)) << y;
        if (distance > kernel.reach) {
            EXPECT_EQ(image.pixelColor(0, y), QColor(Qt::black)) << y;
        } else {
            EXPECT_GT(image.pixelColor(0, y).red(), 0) << y;
        }
    }
    EXPECT_GT(image.pixelColor(0, 4).red(), image.pixelColor(0, 3).red());
}

TEST(GaussianBlur, RefusesPicturesThatAreNotTwentyFourBits) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    try {
        GaussianBlur(image, 2);
        // Reached only if the blur returned normally. An exception of another type is not caught
        // below, and GoogleTest reports it as a failure.
        FAIL() << "no error";
    } catch (const BlurFormatError& e) {
        EXPECT_STREQ(e.what(), "GBlur only for 24-bits images");
    }
    EXPECT_THROW(GaussianBlurStraightforward(image, 2), BlurFormatError);
}

TEST(GaussianBlur, NullPictureAndZeroRadiusDoNothing) {
    QImage empty;
    GaussianBlur(empty, 2);
    EXPECT_TRUE(empty.isNull());
    const QImage original = Noise(8, 8, 11);
    QImage image = original;
    // Radius 0 gives a kernel with a single weight, so each byte must come back as it was.
    GaussianBlur(image, 0);
    EXPECT_EQ(image, original);
}

}  // namespace
}  // namespace tesmo::paint
