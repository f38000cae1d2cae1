#pragma once
// The small widgets that float over an area window's view: plain coloured
// bars, the drag handle and title, the caption buttons, the knobs and the
// resize corners. They only report presses, moves and releases; the area
// window decides what those do.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QMouseEvent;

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

// A label that hands its mouse events on: the drag handle, the title, the
// knobs and the resize handles.
class PointerLabel : public QLabel {
    Q_OBJECT
public:
    PointerLabel(const QString& text, QWidget* parent);
    PointerHandlers handlers;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A bar that hands its own mouse events on (the caption bar).
class PointerBar : public AreaBar {
    Q_OBJECT
public:
    PointerBar(QWidget* parent, const QColor& colour);
    PointerHandlers handlers;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A caption button.
class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    CaptionButton(const QString& text, const QString& hint, QWidget* parent);
};

}  // namespace tesmo
