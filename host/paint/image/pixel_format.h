#pragma once
// The one pixel format every painting operation works on: 24 bits per pixel,
// one byte each of red, green and blue in that order. BMP files store blue
// first; the BMP reader and writer swap the bytes at the file boundary.

#include <QImage>

namespace tesmo::paint {

inline constexpr QImage::Format kPaintFormat = QImage::Format_RGB888;

// A white 24-bit picture of the given size (0 x 0 gives a null picture).
QImage MakeCanvas(int width, int height);

// The picture converted to the painting format (a copy when it already is).
QImage ToPaintFormat(const QImage& image);

}  // namespace tesmo::paint
