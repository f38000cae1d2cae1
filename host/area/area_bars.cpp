/*
 * Sets the looks and focus behaviour of the small widgets that float over the view.
 */
#include "host/area/area_bars.h"

#include <QMouseEvent>
#include <QPalette>

namespace tesmo {

AreaBar::AreaBar(QWidget* parent, const QColor& colour) : QWidget(parent) {
    // A plain child widget does not paint its Window colour by itself; without this the palette
    // set below would not show.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

PointerLabel::PointerLabel(const QString& text, QWidget* parent)
    : PointerForwarding<QLabel>(text, parent) {
    setAlignment(Qt::AlignCenter);
}

PointerBar::PointerBar(QWidget* parent, const QColor& colour)
    : PointerForwarding<AreaBar>(parent, colour) {}

CaptionButton::CaptionButton(const QString& text, const QString& hint, QWidget* parent)
    : QPushButton(text, parent) {
    setToolTip(hint);
    // A click on a caption button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

}  // namespace tesmo
