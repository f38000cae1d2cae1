/*
 * Measures what a painted picture shows, so that tests can check shapes without comparing whole
 * images. Pixels are read through PixelAt, which steps three bytes per pixel, so images must have
 * a 24-bit format. Whatever is not exactly white counts as ink, including the palest smoothed
 * edge.
 */
#include "tests/paint_script/script_test_support.h"

#include <vector>

namespace tesmo::paint::test {

int InkGroups(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
    int groups = 0;
    std::vector<QPoint> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (seen[y * w + x] || PixelAt(image, x, y) == kWhite) {
                continue;
            }
            ++groups;
            stack.push_back({x, y});
            // Marked when pushed, not when popped, so a pixel with several ink neighbours goes on
            // the stack once.
            seen[y * w + x] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx;
                        const int ny = p.y() + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx] ||
                            PixelAt(image, nx, ny) == kWhite) {
                            continue;
                        }
                        seen[ny * w + nx] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
        }
    }
    return groups;
}

int CountColour(const QImage& image, const QRect& region, ColourRef colour) {
    int count = 0;
    // Clipping keeps PixelAt inside the image. A region wholly outside gives an empty rectangle,
    // whose bottom is above its top, so the count is 0.
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            count += PixelAt(image, x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

QRect InkBox(const QImage& image, const QRect& region) {
    QRect box;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (PixelAt(image, x, y) != kWhite) {
                // Uniting with a null rectangle gives the other one, so the first ink pixel starts
                // the box.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

}  // namespace tesmo::paint::test
