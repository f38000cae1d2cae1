#include "host/area/area_bars.h"

#include <QMouseEvent>
#include <QPalette>

namespace tesmo {

namespace {

void Hand(const std::function<void(QMouseEvent&)>& handler, QMouseEvent* event) {
    if (handler) {
        handler(*event);
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace

AreaBar::AreaBar(QWidget* parent, const QColor& colour) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

PointerLabel::PointerLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignCenter);
}

void PointerLabel::mousePressEvent(QMouseEvent* event) {
    Hand(handlers.press, event);
}
void PointerLabel::mouseMoveEvent(QMouseEvent* event) {
    Hand(handlers.move, event);
}
void PointerLabel::mouseReleaseEvent(QMouseEvent* event) {
    Hand(handlers.release, event);
}
void PointerLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second press arrives as a double click; the press rules see it too.
    Hand(handlers.doubleClick ? handlers.doubleClick : handlers.press, event);
}

PointerBar::PointerBar(QWidget* parent, const QColor& colour) : AreaBar(parent, colour) {}

void PointerBar::mousePressEvent(QMouseEvent* event) {
    Hand(handlers.press, event);
}
void PointerBar::mouseMoveEvent(QMouseEvent* event) {
    Hand(handlers.move, event);
}
void PointerBar::mouseReleaseEvent(QMouseEvent* event) {
    Hand(handlers.release, event);
}
void PointerBar::mouseDoubleClickEvent(QMouseEvent* event) {
    Hand(handlers.doubleClick ? handlers.doubleClick : handlers.press, event);
}

CaptionButton::CaptionButton(const QString& text, const QString& hint, QWidget* parent)
    : QPushButton(text, parent) {
    setToolTip(hint);
    setFocusPolicy(Qt::NoFocus);
}

}  // namespace tesmo
