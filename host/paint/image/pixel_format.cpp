/*
 * Creates white canvases and converts pictures to the shared painting format, giving a null
 * picture for an empty size or a null input.
 */
#include "host/paint/image/pixel_format.h"

namespace tesmo::paint {

QImage MakeCanvas(int width, int height) {
    if (width <= 0 || height <= 0) {
        return QImage();
    }
    QImage image(width, height, kPaintFormat);
    image.fill(Qt::white);
    return image;
}

QImage ToPaintFormat(const QImage& image) {
    if (image.isNull()) {
        return QImage();
    }
    if (image.format() == kPaintFormat) {
        return image.copy();
    }
    return image.convertToFormat(kPaintFormat);
}

}  // namespace tesmo::paint
