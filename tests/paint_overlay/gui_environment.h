#pragma once
// Fonts need a QGuiApplication; the tests run one on the offscreen platform
// so they need no display. Also small picture helpers shared by the tests.

#include <QImage>
#include <QRect>

namespace tesmo::paint::testing {

// Bounding box of the pixels that are not `background` (empty when none).
QRect InkBox(const QImage& image, QColor background);

// Number of pixels of exactly `colour`.
int CountPixels(const QImage& image, QColor colour);

}  // namespace tesmo::paint::testing
