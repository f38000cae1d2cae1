#pragma once
// The coloured strip with the dialog's name across the top of a borderless
// window; dragging it with the left button moves the window.

#include <QPoint>
#include <QWidget>

class QLabel;

namespace tesmo {

class TitleBar : public QWidget {
    Q_OBJECT
public:
    TitleBar(const QString& text, const QColor& colour, QWidget* parent);

    bool Dragging() const { return dragging_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* label_;
    bool dragging_ = false;
    // Where the left button went down, in this bar's coordinates.
    QPoint pressPoint_;
};

}  // namespace tesmo
