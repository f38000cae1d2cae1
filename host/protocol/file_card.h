#pragma once
// The picture on a desktop card: the entry's icon above its whole name, on a
// white card with a soft frame. The icon comes from the desktop's icon theme
// by the entry's type; where the theme has none, a page (or, for a folder, a
// folder) is drawn with the name's extension on it.

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <string>

namespace tesmo {

// Side of the square card picture, in pixels.
inline constexpr int kFileCardSide = 128;
// Side of the icon on it.
inline constexpr int kFileCardIconSide = 64;
// The box under the icon that holds the name.
inline constexpr int kFileCardNameWidth = 116;
inline constexpr int kFileCardNameHeight = 46;

// How a name is written on a card: its lines, top to bottom, and the font.
struct FileCardName {
    QStringList Lines;
    QFont Font;
};

// Lays the name out to fit a box of width by height pixels: on one line at
// the largest size that fits, else broken into lines (after a space, dot,
// dash or underscore where one is near, else between letters) at the
// largest size whose lines all fit. Every letter of the name is kept, in
// order; only a name too long for the box even at the smallest size loses
// its end, shown by "…".
FileCardName LayOutFileCardName(const QString& name, int width, int height);

// The card for the file or folder at path (a kFileCardSide square).
QImage PaintFileCard(const std::string& path);

}  // namespace tesmo
