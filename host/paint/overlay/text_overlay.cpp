#include "host/paint/overlay/text_overlay.h"

#include <QPainter>
#include <algorithm>
#include <charconv>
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
    if (!value.empty() && value.front() == '+') {
        value.remove_prefix(1);
    }
    if (value.empty()) {
        return false;
    }
    int parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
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
    out = static_cast<ColourRef>(parsed) & 0xFFFFFF;
    return true;
}

void ApplyEntry(TextOverlaySpec& spec, std::string_view key, std::string_view value) {
    if (key == "x") {
        ReadInteger(value, spec.width);
    } else if (key == "y") {
        ReadInteger(value, spec.height);
    } else if (key == "fn") {
        spec.face = std::string(value);
    } else if (key == "fs") {
        ReadInteger(value, spec.fontHeight);
    } else if (key == "fc") {
        ReadColour(value, spec.fontColour);
    } else if (key == "ft") {
        spec.fontType = std::string(value);
    } else if (key == "fa") {
        spec.align = std::string(value);
    } else if (key == "bt") {
        spec.background += value;
    } else if (key == "bc") {
        if (ReadColour(value, spec.backColour)) {
            spec.gradientEnd = spec.backColour;
        }
    } else if (key == "bd") {
        ReadColour(value, spec.gradientEnd);
    } else if (key == "sh") {
        spec.shadow = spec.shadow || !value.empty();
    }
}

bool Has(const std::string& letters, char letter) {
    return letters.find(letter) != std::string::npos;
}

}  // namespace

TextOverlaySpec ParseTextOverlaySpec(std::string_view text) {
    TextOverlaySpec spec;
    const std::size_t marker = text.rfind(kMarker);
    if (marker == std::string_view::npos) {
        spec.text = std::string(text);
        return spec;
    }
    spec.text = std::string(text.substr(0, marker));
    for (const std::string& entry : SplitText(text.substr(marker + kMarker.size()), "|")) {
        const std::size_t colon = entry.find(':');
        if (colon != std::string::npos) {
            ApplyEntry(spec, std::string_view(entry).substr(0, colon),
                       std::string_view(entry).substr(colon + 1));
        }
    }
    return spec;
}

QImage RenderTextOverlay(const TextOverlaySpec& spec) {
    FontRequest request;
    request.face = spec.face;
    request.height = spec.fontHeight;
    request.colour = spec.fontColour;
    request.italic = Has(spec.fontType, 'i');
    request.bold = Has(spec.fontType, 'b');
    const PaintFont font(request);

    const int textWidth = font.TextWidth(spec.text);
    const int width = spec.width > 0 ? spec.width : font.TextWidth("w" + spec.text + "w");
    const int height = spec.height > 0 ? spec.height : font.CellHeight() + kMarginFromTextHeight;
    QImage image =
        MakeCanvas(std::clamp(width, 1, kMaxOverlaySide), std::clamp(height, 1, kMaxOverlaySide));

    int left = 0;
    if (Has(spec.align, 'c')) {
        left = (image.width() - textWidth) / 2;
    }
    if (Has(spec.align, 'r')) {
        left = image.width() - textWidth;
    }
    if (Has(spec.background, 'z')) {
        FillRows(image, 0, 0, image.width(), image.height(), spec.backColour);
        if (spec.gradientEnd != spec.backColour) {
            GradientFill(image, image.rect(), spec.backColour, spec.gradientEnd, kGradientBands);
        }
    }
    if (Has(spec.background, 'f')) {
        const int w = image.width();
        const int h = image.height();
        FillRows(image, 0, 0, w, 1, kFrameColour);
        FillRows(image, 0, h - 1, w, h, kFrameColour);
        FillRows(image, 0, 0, 1, h, kFrameColour);
        FillRows(image, w - 1, 0, w, h, kFrameColour);
    }
    if (spec.shadow) {
        font.Draw(image, left, 0, spec.text, kBlack);
        GaussianBlur(image, kShadowRadius);
        font.Draw(image, left, 0, spec.text, kBlack);
    }
    if (Has(spec.fontType, 'o')) {
        QPainter painter(&image);
        for (const QPoint offset : {QPoint(1, 0), QPoint(0, 1), QPoint(-1, 0), QPoint(0, -1)}) {
            font.Draw(painter, left + offset.x(), offset.y(), spec.text, kBlack);
        }
    }
    font.Draw(image, left, 0, spec.text, spec.fontColour);
    return image;
}

bool RenderTextOverlay(std::string_view spec, const QString& outputPath) {
    return WriteBmp24(RenderTextOverlay(ParseTextOverlaySpec(spec)), outputPath);
}

}  // namespace tesmo::paint
