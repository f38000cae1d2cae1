/*
 * Paints the button faces of a skin by crossing three states with a fixed table of buttons.
 * GenerateSkinFaces converts each state's source picture once, then has PaintSkinFace build a face
 * per button and writes it as a 16-bit BMP. PaintSkinFace assembles the background first and
 * centres the caption over it. State and button offsets are added together, and a failed write
 * doesn't stop the remaining files.
 */
#include "host/paint/overlay/skin_faces.h"

#include <QDir>
#include <QPainter>
#include <string>

#include "host/paint/fonts/paint_font.h"
#include "host/paint/image/bmp_file.h"
#include "host/paint/image/pixel_format.h"

namespace tesmo::paint {
namespace {

constexpr int kFaceHeight = 20;
constexpr int kEdge = 12;  // width of the unstretched left and right ends

struct Button {
    const char* name;
    std::string caption;
    const char* face;
    int points;
    bool bold;
    int width;
    int dx;  // caption offset on top of the state's offset
    int dy;
};

// The last five captions are single character codes in symbol fonts, so face and code have to
// change together.
const Button kButtons[] = {
    {"demo", "Demo", "Arial", 9, false, 45, 0, -1},
    {"drag", "Drag", "Arial", 9, false, 45, 0, -1},
    {"things", "Objects", "Arial", 9, false, 48, -1, -1},
    {"ltclose", "X", "Arial", 9, true, 20, 0, 0},
    {"ltquest", "?", "Arial", 9, true, 20, 0, 0},
    {"set", "Settings", "Arial", 9, false, 70, 0, -1},
    {"rotbt", std::string(1, static_cast<char>(243)), "Wingdings", 11, true, 20, 0, -1},
    {"rotvr", std::string(1, static_cast<char>(244)), "Wingdings", 11, true, 20, -1, -2},
    {"zoom", std::string(1, static_cast<char>(197)), "Symbol", 13, false, 20, 0, -2},
    {"sizelb", std::string(1, static_cast<char>(229)), "Wingdings", 10, true, 20, 0, 0},
    {"sizerb", std::string(1, static_cast<char>(230)), "Wingdings", 10, true, 20, 0, 0},
};

struct State {
    const char* prefix;
    int textX;
    int textY;
};

}  // namespace

QImage PaintSkinFace(const QImage& source, int width, const std::string& caption,
                     const std::string& face, int points, bool bold, int textX, int textY) {
    QImage canvas = MakeCanvas(width, kFaceHeight);
    {
        // The enclosing scope ends this painter before the font draws on the same canvas.
        QPainter painter(&canvas);
        painter.drawImage(QRect(0, 0, kEdge, kFaceHeight), source, QRect(0, 0, kEdge, kFaceHeight));
        // The middle stretches source column 12 alone, and the right end comes from columns 12 to
        // 23. At width 45 the middle fills 12 to 32 and the right end starts at 33.
        painter.drawImage(QRect(kEdge, 0, width - 2 * kEdge, kFaceHeight), source,
                          QRect(kEdge, 0, 1, kFaceHeight));
        painter.drawImage(QRect(width - kEdge, 0, kEdge, kFaceHeight), source,
                          QRect(kEdge, 0, kEdge, kFaceHeight));
    }
    FontRequest request;
    request.face = face;
    request.height = HeightFromPoints(points);
    request.bold = bold;
    const PaintFont font(request);
    const QSize text = font.TextSize(caption);
    font.Draw(canvas, textX + (width - text.width()) / 2, textY + (kFaceHeight - text.height()) / 2,
              caption, 0);
    return canvas;
}

bool GenerateSkinFaces(const QImage& normal, const QImage& hover, const QImage& pressed,
                       const QString& folder) {
    const State states[] = {{"kn_", 0, 0}, {"ko_", 0, 0}, {"kp_", 1, 1}};
    const QImage* sources[] = {&normal, &hover, &pressed};
    const QDir dir(folder);
    bool written = true;
    for (int s = 0; s < 3; ++s) {
        const QImage source = ToPaintFormat(*sources[s]);
        for (const Button& b : kButtons) {
            // For the pressed "demo" face the caption moves by 1 + 0 across and 1 - 1 down.
            const QImage face = PaintSkinFace(source, b.width, b.caption, b.face, b.points, b.bold,
                                              states[s].textX + b.dx, states[s].textY + b.dy);
            const QString name = QString::fromLatin1(states[s].prefix) + b.name + ".bmp";
            // The write stands before && so that it still runs after an earlier failure.
            written = WriteBmp16(face, dir.filePath(name)) && written;
        }
    }
    return written;
}

}  // namespace tesmo::paint
