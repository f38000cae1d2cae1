#pragma once
// Gaussian blur of 24-bit pictures, with the kernel, trimming and rounding the
// system has always used, so blurred textures come out byte for byte the same.

#include <QImage>
#include <stdexcept>
#include <vector>

namespace tesmo::paint {

// Thrown when a blur is asked of a picture that is not in the painting format.
class BlurFormatError : public std::runtime_error {
public:
    BlurFormatError() : std::runtime_error("GBlur only for 24-bits images") {}
};

// The trimmed, normalised weights of one blur radius: weights[reach + n] is
// the weight of the pixel n places away. Symmetric; size 2 * reach + 1.
struct BlurKernel {
    std::vector<float> weights;
    int reach = 0;
};

// Builds the kernel for a radius (the Gaussian's standard deviation in
// pixels). A radius that is not positive gives the one-weight identity kernel.
BlurKernel MakeBlurKernel(double radius);

// `GaussianBlur`: blurs the picture in place, rows first, then columns, each
// channel rounded to a byte between the passes. Throws BlurFormatError when
// the picture is not in kPaintFormat. A radius that is not positive, or a
// null picture, leaves the picture as it is.
void GaussianBlur(QImage& image, double radius);

// The same blur written as the plain double-precision separable loop. It is
// slow; it is the yardstick GaussianBlur must match exactly.
void GaussianBlurStraightforward(QImage& image, double radius);

}  // namespace tesmo::paint
