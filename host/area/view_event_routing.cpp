/*
 * Translates mouse events into calls on the view input, and its pointer shapes back into Qt's.
 * HandViewMouseEvent sorts the events by type, casts them and passes on the point in whole pixels;
 * a true answer means the event is used up, even where the input was told nothing.
 */
#include "host/area/view_event_routing.h"

#include <QMouseEvent>

namespace tesmo {

namespace {

ViewButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return ViewButton::Left;
        case Qt::RightButton:
            return ViewButton::Right;
        default:
            return ViewButton::None;
    }
}

ViewModifiers ModifiersOf(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
            m.testFlag(Qt::AltModifier)};
}

}  // namespace

bool HandViewMouseEvent(ViewInput& input, QEvent& event, std::uint32_t now) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        // Qt sends the second press of a double click as this type in place of a press, so both
        // must reach Press.
        case QEvent::MouseButtonDblClick: {
            auto& e = static_cast<QMouseEvent&>(event);
            const ViewButton button = ButtonOf(e.button());
            if (button != ViewButton::None) {
                input.Press(button, e.position().toPoint(), now);
            }
            return true;
        }
        case QEvent::MouseMove: {
            auto& e = static_cast<QMouseEvent&>(event);
            input.Move(e.position().toPoint(), ModifiersOf(e.modifiers()), now);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto& e = static_cast<QMouseEvent&>(event);
            // Letting go of a middle button must not end a left or right drag, and Release is not
            // told which button it was.
            if (ButtonOf(e.button()) != ViewButton::None) {
                input.Release(e.position().toPoint());
            }
            return true;
        }
        default:
            return false;
    }
}

Qt::CursorShape CursorShapeOf(ViewCursor cursor) {
    switch (cursor) {
        case ViewCursor::PointingHand:
            return Qt::PointingHandCursor;
        case ViewCursor::SizeAll:
            return Qt::SizeAllCursor;
        case ViewCursor::SplitVertical:
            return Qt::SplitVCursor;
        case ViewCursor::SplitHorizontal:
            return Qt::SplitHCursor;
        case ViewCursor::Default:
            break;
    }
    return Qt::ArrowCursor;
}

}  // namespace tesmo
