#pragma once
// Picture files: reading BMP and JPEG into the painting format, and writing
// uncompressed Windows bitmaps with a fixed bit depth.

#include <QImage>
#include <QString>

namespace tesmo::paint {

enum class PictureKind { Bmp, Jpeg };

// Reads a picture of the given kind into kPaintFormat; a null picture when the
// file is missing or is not a readable picture of that kind.
QImage ReadPicture(const QString& path, PictureKind kind);

// Writes a bottom-up, uncompressed 24-bit BMP (blue, green, red per pixel,
// rows padded to 4 bytes). A null picture is written as a 0 x 0 bitmap.
// Returns false when the file cannot be written.
bool WriteBmp24(const QImage& image, const QString& path);

// The picture exactly as writing it with WriteBmp24 and reading the file back
// gives it: 24-bit colour in the reader's 32-bit format, with the file's
// resolution. Painted textures are bound from memory this way and look as
// they did when they went through a file. A null picture gives a null one (a
// 0 x 0 bitmap cannot be read back either).
QImage Bmp24Image(const QImage& image);

// Writes a bottom-up, uncompressed 16-bit BMP with 5 bits per channel
// (x-r-g-b 1-5-5-5, the Windows 16-bit layout).
bool WriteBmp16(const QImage& image, const QString& path);

}  // namespace tesmo::paint
