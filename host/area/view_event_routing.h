#pragma once
// Between Qt's mouse events over an area window's 3D view and the view input,
// which knows no widgets: buttons, modifiers and pointer shapes in both
// directions.

#include <Qt>

#include <cstdint>

#include "host/area/view_input.h"

class QEvent;

namespace tesmo {

// Hands a press, double click, move or release over the view to input;
// false for every other event, which goes its usual way.
bool HandViewMouseEvent(ViewInput& input, QEvent& event, std::uint32_t now);

// The Qt pointer shape for the view's.
Qt::CursorShape CursorShapeOf(ViewCursor cursor);

}  // namespace tesmo
