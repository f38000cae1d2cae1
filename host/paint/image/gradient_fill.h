#pragma once
// The banded vertical gradient used by drawing scripts, overlay backgrounds
// and painted panels.

#include <QImage>
#include <QRect>
#include <cstdint>

#include "host/paint/image/colour_ref.h"

namespace tesmo::paint {

// Most bands a gradient can have.
inline constexpr int kMaxGradientBands = 500;

// Windows-style multiply-divide: number * numerator / denominator rounded to
// the nearest integer, halves away from zero; -1 when denominator is 0 or the
// result does not fit in 32 bits.
std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

// The colour of band `band` of `bands` going from `start` towards `end`; the
// last band stops one step short of `end`.
ColourRef GradientBandColour(ColourRef start, ColourRef end, int band, int bands);

// `GradientFill`: paints `bands` horizontal bands over rect's columns
// [left, right), band i on rows [MulDiv(i, H, N), MulDiv(i + 1, H, N)) counted
// from row 0 (not from rect's top), H = rect height. bands is limited to
// 1..kMaxGradientBands; fewer than 1 paints nothing and returns start.
// Returns the last band's colour (the brush the system's canvas is left with).
// Works on pictures in kPaintFormat; anything is clipped to the picture.
ColourRef GradientFill(QImage& image, const QRect& rect, ColourRef start, ColourRef end, int bands);

// Fills rows [top, bottom) and columns [left, right) with one colour,
// clipped to the picture (kPaintFormat).
void FillRows(QImage& image, int left, int top, int right, int bottom, ColourRef colour);

}  // namespace tesmo::paint
