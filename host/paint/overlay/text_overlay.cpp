/*
 * Turns a line of text with trailing settings into a small picture. ParseOverlayText splits at the
 * marker and ApplyEntry folds each setting into an OverlayText. RenderTextOverlay then measures
 * the text, picks a bounded bitmap size and paints in layers: background, frame, shadow, outline,
 * text. Later layers cover earlier ones, so their order shapes the result. The two string entry
 * points share this path and differ in returning an image or writing a file.
 */
#include "host/paint/overlay/text_overlay.h"

#include <QPainter>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "host/paint/fonts/paint_font.h"
#include "host/paint/image/bmp_file.h"
#include "host/paint/image/gaussian_blur.h"
#include "host/paint/image/gradient_fill.h"
#include "host/paint/image/pixel_format.h"
#include "shared/text/text_helpers.h"

namespace tesmo::paint {
namespace {

constexpr std::string_view kMarker = "|>";
constexpr int kGradientBands = 50;
constexpr double kShadowRadius = 2;
constexpr int kMarginFromTextHeight = 5;
constexpr ColourRef kFrameColour = MakeColourRef(70, 70, 70);
constexpr ColourRef kBlack = 0;

// A decimal integer filling the whole value: optional sign, then digits.
bool ReadInteger(std::string_view value, int& out) {
    // from_chars accepts a minus sign but not a plus, so the plus is dropped here.
    if (!value.empty() && value.front() == '+') {
        value.remove_prefix(1);
    }
    if (value.empty()) {
        return false;
    }
    int parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // Trailing characters, as in "12px", fail the whole value, and out keeps what it held before.
    if (error != std::errc() || end != value.data() + value.size()) {
        return false;
    }
    out = parsed;
    return true;
}

bool ReadColour(std::string_view value, ColourRef& out) {
    int parsed = 0;
    if (!ReadInteger(value, parsed)) {
        return false;
    }
    // The low 24 bits are kept, so -1 becomes 0xFFFFFF and 16777216 becomes 0.
    out = static_cast<ColourRef>(parsed) & 0xFFFFFF;
    return true;
}

void ApplyEntry(OverlayText& overlay, std::string_view key, std::string_view value) {
    if (key == "x") {
        ReadInteger(value, overlay.width);
    } else if (key == "y") {
        ReadInteger(value, overlay.height);
    } else if (key == "fn") {
        overlay.face = std::string(value);
    } else if (key == "fs") {
        ReadInteger(value, overlay.fontHeight);
    } else if (key == "fc") {
        ReadColour(value, overlay.fontColour);
    } else if (key == "ft") {
        overlay.fontType = std::string(value);
    } else if (key == "fa") {
        overlay.align = std::string(value);
    } else if (key == "bt") {
        overlay.background += value;
    } else if (key == "bc") {
        // A background colour also resets the gradient's end, so bd has to follow bc. With bt:z,
        // "bc:255|bd:0" gives a gradient, while "bd:0|bc:255" gives a flat fill.
        if (ReadColour(value, overlay.backColour)) {
            overlay.gradientEnd = overlay.backColour;
        }
    } else if (key == "bd") {
        ReadColour(value, overlay.gradientEnd);
    } else if (key == "sh") {
        // Even sh:0 turns the shadow on, and no later entry turns it off.
        overlay.shadow = overlay.shadow || !value.empty();
    }
}

bool Has(const std::string& letters, char letter) {
    return letters.find(letter) != std::string::npos;
}

// The bitmap size for a wanted one: each side within 1..kMaxOverlaySide, and
// the whole scaled down evenly to at most kMaxOverlayPixels.
QSize OverlayBitmapSize(int wantedWidth, int wantedHeight) {
    std::int64_t width = std::clamp(wantedWidth, 1, kMaxOverlaySide);
    std::int64_t height = std::clamp(wantedHeight, 1, kMaxOverlaySide);
    if (width * height > kMaxOverlayPixels) {
        // Scaling both sides by the square root of the pixel ratio keeps the shape: 4096 x 1024 is
        // four times the limit, so the factor 0.5 gives 2048 x 512.
        const double scale = std::sqrt(static_cast<double>(kMaxOverlayPixels) /
                                       static_cast<double>(width * height));
        width = std::max<std::int64_t>(1, static_cast<std::int64_t>(width * scale));
        height = std::max<std::int64_t>(1, static_cast<std::int64_t>(height * scale));
        while (width * height > kMaxOverlayPixels) {
            --(width > height ? width : height);
        }
    }
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

OverlayText ParseOverlayText(std::string_view overlayText) {
    OverlayText overlay;
    // Searching from the end lets the text itself contain the marker.
    const std::size_t marker = overlayText.rfind(kMarker);
    if (marker == std::string_view::npos) {
        overlay.text = std::string(overlayText);
        return overlay;
    }
    overlay.text = std::string(overlayText.substr(0, marker));
    for (const std::string& entry : SplitText(overlayText.substr(marker + kMarker.size()), "|")) {
        // The first colon separates, so a value may hold more colons; an entry without one is
        // skipped.
        const std::size_t colon = entry.find(':');
        if (colon != std::string::npos) {
            ApplyEntry(overlay, std::string_view(entry).substr(0, colon),
                       std::string_view(entry).substr(colon + 1));
        }
    }
    return overlay;
}

QImage RenderTextOverlay(const OverlayText& overlay) {
    FontRequest request;
    request.face = overlay.face;
    request.height = overlay.fontHeight;
    request.colour = overlay.fontColour;
    request.italic = Has(overlay.fontType, 'i');
    request.bold = Has(overlay.fontType, 'b');
    const PaintFont font(request);

    const int textWidth = font.TextWidth(overlay.text);
    // Automatic width leaves room for a "w" on either side, but text starts at 0 unless aligned,
    // so the whole margin then falls on the right.
    const int width = overlay.width > 0 ? overlay.width : font.TextWidth("w" + overlay.text + "w");
    const int height =
        overlay.height > 0 ? overlay.height : font.CellHeight() + kMarginFromTextHeight;
    const QSize size = OverlayBitmapSize(width, height);
    QImage image = MakeCanvas(size.width(), size.height());

    int left = 0;
    if (Has(overlay.align, 'c')) {
        // Uses the bitmap's real width, which may be less than the wanted one. Text wider than the
        // bitmap gets a negative start: widths 100 and 140 give -20, cutting both ends.
        left = (image.width() - textWidth) / 2;
    }
    if (Has(overlay.align, 'r')) {
        left = image.width() - textWidth;
    }
    if (Has(overlay.background, 'z')) {
        FillRows(image, 0, 0, image.width(), image.height(), overlay.backColour);
        if (overlay.gradientEnd != overlay.backColour) {
            GradientFill(image, image.rect(), overlay.backColour, overlay.gradientEnd,
                         kGradientBands);
        }
    }
    if (Has(overlay.background, 'f')) {
        const int right = image.width();
        const int bottom = image.height();
        FillRows(image, 0, 0, right, 1, kFrameColour);
        FillRows(image, 0, bottom - 1, right, bottom, kFrameColour);
        FillRows(image, 0, 0, 1, bottom, kFrameColour);
        FillRows(image, right - 1, 0, right, bottom, kFrameColour);
    }
    if (overlay.shadow) {
        // The blur covers the whole picture, so it also softens the background and frame and has
        // to run before the final text. The second black copy puts a solid core over the blurred
        // one.
        font.Draw(image, left, 0, overlay.text, kBlack);
        GaussianBlur(image, kShadowRadius);
        font.Draw(image, left, 0, overlay.text, kBlack);
    }
    if (Has(overlay.fontType, 'o')) {
        QPainter painter(&image);
        // Four black copies shifted by one pixel leave a rim once the coloured text covers their
        // centre.
        for (const QPoint offset : {QPoint(1, 0), QPoint(0, 1), QPoint(-1, 0), QPoint(0, -1)}) {
            font.Draw(painter, left + offset.x(), offset.y(), overlay.text, kBlack);
        }
    }
    font.Draw(image, left, 0, overlay.text, overlay.fontColour);
    return image;
}

QImage RenderTextOverlayImage(std::string_view overlayText) {
    return Bmp24Image(RenderTextOverlay(ParseOverlayText(overlayText)));
}

bool RenderTextOverlay(std::string_view overlayText, const QString& outputPath) {
    return WriteBmp24(RenderTextOverlay(ParseOverlayText(overlayText)), outputPath);
}

}  // namespace tesmo::paint
