#pragma once
// A small button that shows a colour as a filled box; clicking it (or Space
// while it has focus) emits clicked().

#include <QAbstractButton>
#include <QColor>

namespace tesmo {

class ColourSwatch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    void SetColour(const QColor& colour);
    QColor Colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_ = Qt::black;
};

}  // namespace tesmo
