#include "host/paint/script/script_canvas.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "host/paint/image/gradient_fill.h"
#include "host/paint/image/pixel_format.h"

namespace tesmo::paint {

namespace {

ScriptRect Normalised(ScriptRect r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// (2·i·d + steps) / (2·steps) for d ≥ 0: i·d / steps rounded, halves up. Wide
// arithmetic, since coordinates may be anywhere in 32 bits.
std::int64_t RoundedRatio(std::int64_t i, std::int64_t d, std::int64_t steps) {
    const __int128 num = static_cast<__int128>(2) * i * d + steps;
    return static_cast<std::int64_t>(num / (static_cast<__int128>(2) * steps));
}

// The columns an ellipse covers on one row: every pixel whose centre lies within
// half a pixel of the exact curve's width at that row.
struct RowSpan {
    bool any = false;
    std::int64_t from = 0;
    std::int64_t to = 0;
};

RowSpan EllipseRow(const ScriptRect& r, std::int64_t y) {
    if (y < r.top || y >= r.bottom) {
        return {};
    }
    const double cx = (static_cast<double>(r.left) + static_cast<double>(r.right - 1)) / 2.0;
    const double cy = (static_cast<double>(r.top) + static_cast<double>(r.bottom - 1)) / 2.0;
    const double rx = static_cast<double>(r.right - 1 - r.left) / 2.0;
    const double ry = static_cast<double>(r.bottom - 1 - r.top) / 2.0;
    const double dy = ry > 0.0 ? (static_cast<double>(y) - cy) / ry : 0.0;
    const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    return {true, static_cast<std::int64_t>(std::ceil(cx - half - 0.5)),
            static_cast<std::int64_t>(std::floor(cx + half + 0.5))};
}

}  // namespace

bool ScriptCanvas::Reset(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) {
        image_ = QImage();
        return true;
    }
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
        return false;
    }
    image_ = MakeCanvas(static_cast<int>(width), static_cast<int>(height));
    return true;
}

void ScriptCanvas::Pixel(std::int64_t x, std::int64_t y, ColourRef colour) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return;
    }
    uchar* p = image_.scanLine(static_cast<int>(y)) + 3 * x;
    p[0] = static_cast<uchar>(RedOf(colour));
    p[1] = static_cast<uchar>(GreenOf(colour));
    p[2] = static_cast<uchar>(BlueOf(colour));
}

void ScriptCanvas::Line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                        ColourRef colour) {
    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t steps = xMajor ? std::abs(dx) : std::abs(dy);
    if (steps == 0 || image_.isNull()) {
        return;
    }
    // Only the steps whose major coordinate is on the surface can draw anything.
    const std::int64_t major0 = xMajor ? x1 : y1;
    const std::int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t limit = xMajor ? Width() : Height();
    std::int64_t first = majorStep > 0 ? -major0 : major0 - (limit - 1);
    std::int64_t last = majorStep > 0 ? limit - 1 - major0 : major0;
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, steps - 1);
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const std::int64_t minor0 = xMajor ? y1 : x1;
    for (std::int64_t i = first; i <= last; ++i) {
        // The minor coordinate is the exact one rounded, halves away from the start.
        const std::int64_t minor =
            minor0 + (minorDelta >= 0 ? RoundedRatio(i, minorDelta, steps)
                                      : -RoundedRatio(i, -minorDelta, steps));
        const std::int64_t major = major0 + i * majorStep;
        if (xMajor) {
            Pixel(major, minor, colour);
        } else {
            Pixel(minor, major, colour);
        }
    }
}

void ScriptCanvas::Fill(ScriptRect r, ColourRef colour) {
    r = Normalised(r);
    // Clipped to the surface first, so the rows fit the fill's int coordinates.
    const auto clip = [](std::int64_t v, int limit) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, limit));
    };
    FillRows(image_, clip(r.left, Width()), clip(r.top, Height()), clip(r.right, Width()),
             clip(r.bottom, Height()), colour);
}

void ScriptCanvas::Frame(ScriptRect r, ColourRef colour) {
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    Fill({r.left, r.top, r.right, r.top + 1}, colour);
    Fill({r.left, r.bottom - 1, r.right, r.bottom}, colour);
    Fill({r.left, r.top, r.left + 1, r.bottom}, colour);
    Fill({r.right - 1, r.top, r.right, r.bottom}, colour);
}

void ScriptCanvas::Rectangle(ScriptRect r, ColourRef pen, std::optional<ColourRef> fill) {
    r = Normalised(r);
    if (fill) {
        Fill({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, *fill);
    }
    Frame(r, pen);
}

void ScriptCanvas::Ellipse(ScriptRect r, ColourRef pen, std::optional<ColourRef> fill) {
    r = Normalised(r);
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    for (std::int64_t y = std::max<std::int64_t>(r.top, 0);
         y < std::min<std::int64_t>(r.bottom, Height()); ++y) {
        const RowSpan row = EllipseRow(r, y);
        const RowSpan above = EllipseRow(r, y - 1);
        const RowSpan below = EllipseRow(r, y + 1);
        // A pixel is on the outline when it is the row's end or has no neighbour
        // inside the ellipse straight above or below it; the rest of the row is
        // one inner span, so an outline costs its perimeter, not its area.
        std::int64_t innerFrom = row.to + 1;
        std::int64_t innerTo = row.to;
        if (above.any && below.any) {
            innerFrom = std::max({row.from + 1, above.from, below.from});
            innerTo = std::min({row.to - 1, above.to, below.to});
        }
        const std::int64_t from = std::max<std::int64_t>(row.from, 0);
        const std::int64_t to = std::min<std::int64_t>(row.to, Width() - 1);
        if (innerFrom > innerTo) {
            for (std::int64_t x = from; x <= to; ++x) {
                Pixel(x, y, pen);
            }
            continue;
        }
        for (std::int64_t x = from; x <= std::min(to, innerFrom - 1); ++x) {
            Pixel(x, y, pen);
        }
        if (fill) {
            for (std::int64_t x = std::max(from, innerFrom); x <= std::min(to, innerTo); ++x) {
                Pixel(x, y, *fill);
            }
        }
        for (std::int64_t x = std::max(from, innerTo + 1); x <= to; ++x) {
            Pixel(x, y, pen);
        }
    }
}

void ScriptCanvas::DrawStretched(const QImage& picture) {
    if (picture.isNull() || image_.isNull()) {
        return;
    }
    QPainter painter(&image_);
    painter.drawImage(image_.rect(), picture);
}

}  // namespace tesmo::paint
