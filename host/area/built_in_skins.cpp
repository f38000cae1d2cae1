#include "host/area/built_in_skins.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "host/paint/overlay/skin_faces.h"

namespace tesmo {
namespace {

constexpr int kSourceWidth = 24;
constexpr int kSourceHeight = 20;

// One state of a button: its face runs from top to bottom, under a thin
// highlight, inside a border.
struct FaceColours {
    QRgb top;
    QRgb bottom;
    QRgb border;
    QRgb highlight;
};

struct SkinDesign {
    QRgb bar;
    FaceColours normal;
    FaceColours over;
    FaceColours pressed;
};

// The captions are painted black, so every face stays light enough to read
// them; the bars are the dark tone of the same family.
constexpr SkinDesign kDesigns[] = {
    // Sky: pale blue glass on the blue the plain bars already have.
    {0x208BEC,
     {0xF6FBFF, 0xB9DBF8, 0x135A9E, 0xFFFFFF},
     {0xFFFFFF, 0x9ED0FF, 0x0B4A86, 0xFFFFFF},
     {0x9CC6EC, 0xD9ECFB, 0x0B4A86, 0x86B4DD}},
    // Amber: warm cream buttons on walnut.
    {0x7A4E2A,
     {0xFFF6E0, 0xF0C170, 0x5E3A1C, 0xFFFFF4},
     {0xFFFDF2, 0xFFD166, 0x4A2C13, 0xFFFFFF},
     {0xDDA24B, 0xF6DCA6, 0x4A2C13, 0xC98E3A}},
    // Slate: brushed silver on dark slate.
    {0x3B4650,
     {0xF4F6F8, 0xC3CDD5, 0x222A31, 0xFFFFFF},
     {0xFFFFFF, 0xBCD6EA, 0x161C21, 0xFFFFFF},
     {0xA9B6C1, 0xDCE2E7, 0x161C21, 0x96A3AE}},
};

const FaceColours& ColoursOf(const SkinDesign& design, SkinFaceState state) {
    switch (state) {
        case SkinFaceState::Over:
            return design.over;
        case SkinFaceState::Pressed:
            return design.pressed;
        case SkinFaceState::Normal:
            break;
    }
    return design.normal;
}

const SkinDesign& DesignOf(int skin) {
    return kDesigns[static_cast<std::size_t>(std::clamp(skin, 0, 2))];
}

}  // namespace

QColor BuiltInSkinBarColour(int skin) {
    return QColor::fromRgb(DesignOf(skin).bar);
}

QImage BuiltInSkinSource(int skin, SkinFaceState state) {
    const SkinDesign& design = DesignOf(skin);
    const FaceColours& c = ColoursOf(design, state);
    QImage image(kSourceWidth, kSourceHeight, QImage::Format_RGB32);
    image.fill(design.bar);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rounded enough to look like a button, small enough that the corners
    // stay inside the 12-pixel ends the face painter keeps unstretched.
    const QRectF body(0.5, 0.5, kSourceWidth - 1.0, kSourceHeight - 1.0);
    QPainterPath outline;
    outline.addRoundedRect(body, 4.5, 4.5);
    QLinearGradient fill(0, 0, 0, kSourceHeight);
    fill.setColorAt(0, QColor::fromRgb(c.top));
    fill.setColorAt(1, QColor::fromRgb(c.bottom));
    painter.fillPath(outline, fill);
    painter.setPen(QPen(QColor::fromRgb(c.highlight), 1));
    painter.drawLine(QPointF(4, 1.5), QPointF(kSourceWidth - 4, 1.5));
    painter.setPen(QPen(QColor::fromRgb(c.border), 1));
    painter.drawPath(outline);
    return image;
}

bool MakeMissingBuiltInSkins(const QString& skinsFolder) {
    bool made = true;
    for (std::size_t n = 0; n < kBuiltInSkinNames.size(); ++n) {
        const QString name = QString::fromLatin1(kBuiltInSkinNames[n].data(),
                                                 static_cast<int>(kBuiltInSkinNames[n].size()));
        const QString folder = QDir(skinsFolder).filePath(name);
        if (QFile::exists(QDir(folder).filePath("kn_set.bmp"))) {
            continue;
        }
        if (!QDir().mkpath(folder)) {
            made = false;
            continue;
        }
        const int skin = static_cast<int>(n);
        made = paint::GenerateSkinFaces(BuiltInSkinSource(skin, SkinFaceState::Normal),
                                        BuiltInSkinSource(skin, SkinFaceState::Over),
                                        BuiltInSkinSource(skin, SkinFaceState::Pressed), folder) &&
               made;
    }
    return made;
}

}  // namespace tesmo
