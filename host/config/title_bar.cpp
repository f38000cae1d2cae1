#include "host/config/title_bar.h"

#include <QLabel>
#include <QMouseEvent>

namespace tesmo {

TitleBar::TitleBar(const QString& text, const QColor& colour, QWidget* parent)
    : QWidget(parent), label_(new QLabel(text, this)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    QFont font("Arial");
    font.setPixelSize(15);
    font.setBold(true);
    label_->setFont(font);
    label_->setPalette(palette);
    // Presses on the label start the drag as presses on the bar do.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        pressPoint_ = event->position().toPoint();
    }
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    // The bar moves with the window, so the pointer's offset from the press
    // point is how far the window still has to go.
    QWidget* top = window();
    top->move(top->pos() + event->position().toPoint() - pressPoint_);
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
    }
}

void TitleBar::resizeEvent(QResizeEvent*) {
    const int labelHeight = label_->sizeHint().height();
    label_->setGeometry(6, (height() - labelHeight) / 2, width() - 12, labelHeight);
}

}  // namespace tesmo
