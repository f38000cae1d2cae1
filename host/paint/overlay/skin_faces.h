#pragma once
// The button faces of a skin, painted from three source button pictures.

#include <QImage>
#include <QString>
#include <string>

namespace tesmo::paint {

// Paints the 33 face files of a skin into `folder`: for the normal, pointer
// over and pressed state ("kn_", "ko_", "kp_" from `normal`, `hover` and
// `pressed`) one 16-bit BMP per caption button ("demo", "drag", "things",
// "ltclose", "ltquest", "set", "rotbt", "rotvr", "zoom", "sizelb", "sizerb").
// Each face stretches its source to the button's width, 20 pixels high, and
// writes the caption on it. Returns false when a file cannot be written.
bool GenerateSkinFaces(const QImage& normal, const QImage& hover, const QImage& pressed,
                       const QString& folder);

// One face: the source stretched to width x 20 with `caption` drawn on it.
QImage PaintSkinFace(const QImage& source, int width, const std::string& caption,
                     const std::string& face, int points, bool bold, int textX, int textY);

}  // namespace tesmo::paint
