#pragma once
// The small widgets that float over an area window's view: plain coloured
// bars, the drag handle and title, the caption buttons, the knobs and the
// resize corners. They only report presses, moves and releases; the area
// window decides what those do.

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace tesmo {

// A flat coloured panel.
class AreaBar : public QWidget {
    Q_OBJECT
public:
    AreaBar(QWidget* parent, const QColor& colour);
};

// Mouse handlers a control hands on, in global (screen) coordinates.
struct PointerHandlers {
    std::function<void(QMouseEvent& event)> press;
    std::function<void(QMouseEvent& event)> move;
    std::function<void(QMouseEvent& event)> release;
    std::function<void(QMouseEvent& event)> doubleClick;
};

// Hands a widget's mouse events to its handlers; events without a handler
// go on to the parent as usual. A second press arrives as a double click and
// goes to the press handler unless a double-click handler is set.
template <class Widget>
class PointerForwarding : public Widget {
public:
    using Widget::Widget;
    PointerHandlers handlers;

protected:
    void mousePressEvent(QMouseEvent* event) override { Hand(handlers.press, event); }
    void mouseMoveEvent(QMouseEvent* event) override { Hand(handlers.move, event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Hand(handlers.release, event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        Hand(handlers.doubleClick ? handlers.doubleClick : handlers.press, event);
    }

private:
    static void Hand(const std::function<void(QMouseEvent&)>& handler, QMouseEvent* event) {
        if (handler) {
            handler(*event);
            event->accept();
        } else {
            event->ignore();
        }
    }
};

// A label that hands its mouse events on: the drag handle, the title, the
// knobs and the resize handles.
class PointerLabel : public PointerForwarding<QLabel> {
public:
    PointerLabel(const QString& text, QWidget* parent);
};

// A bar that hands its own mouse events on (the caption bar).
class PointerBar : public PointerForwarding<AreaBar> {
public:
    PointerBar(QWidget* parent, const QColor& colour);
};

// A caption button.
class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    CaptionButton(const QString& text, const QString& hint, QWidget* parent);
};

}  // namespace tesmo
