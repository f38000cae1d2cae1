/*
 * Keeps a panel with a picture label for each catalogue entry and turns mouse releases on them
 * into tile numbers. Rebuild fills tiles_ in catalogue order, so tile n sits at index n - 1, and
 * ends in LayOutTiles. Resizing and scrolling lead there too, since it alone sets the geometry of
 * tiles and scroll bar. The wheel only changes the scroll bar's value, and the bar's signal does
 * the rest.
 */
#include "host/area/object_tiles_box.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "host/scene/catalogue/catalogue.h"
#include "host/scene/catalogue/entry_files.h"

namespace tesmo {

namespace {

// Dynamic property with the 1-based tile number, set on both the panel and its picture so that the
// event filter needs no search. A widget without it reads as 0, which the filter takes as no tile.
constexpr const char* kTileNumberProperty = "tileNumber";

}  // namespace

ObjectTilesBox::ObjectTilesBox(QWidget* parent) : QWidget(parent) {
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setStyleSheet(
        "QScrollBar:vertical { background: #ff80c0; width: 8px; margin: 8px 0 8px 0; border: 0; }"
        "QScrollBar::handle:vertical { background: #c080ff; min-height: 8px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
        " { background: #c080ff; height: 8px; subcontrol-origin: margin; }");
    scrollBar_->hide();
    // LayOutTiles sets the range, which can clamp the value and so call LayOutTiles again through
    // this signal. The nested run finds the range already set and ends there; the outer one reads
    // the value afterwards, so both place the tiles alike.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this] { LayOutTiles(); });
}

QImage ObjectTilesBox::TemplatePicture() {
    // A plain box drawn in three shades on a soft ground: "some object".
    QImage picture(kTileSide, kTileSide, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, kTileSide);
    ground.setColorAt(0, QColor(0xF4, 0xF1, 0xEA));
    ground.setColorAt(1, QColor(0xC9, 0xC3, 0xB8));
    painter.fillRect(picture.rect(), ground);
    // Corners of a box seen at an angle. The three faces share centre, and neighbouring faces
    // share an edge, so a moved point must suit each polygon that uses it.
    const QPoint top(24, 9), left(10, 17), right(38, 17), centre(24, 25), bottomLeft(10, 33),
        bottomRight(38, 33), bottom(24, 41);
    painter.setPen(QPen(QColor(0x50, 0x48, 0x40), 1));
    painter.setBrush(QColor(0xE8, 0xC8, 0x80));
    painter.drawPolygon(QPolygon({top, right, centre, left}));
    painter.setBrush(QColor(0xC0, 0x98, 0x50));
    painter.drawPolygon(QPolygon({left, centre, bottom, bottomLeft}));
    painter.setBrush(QColor(0x98, 0x70, 0x38));
    painter.drawPolygon(QPolygon({centre, right, bottomRight, bottom}));
    return picture;
}

void ObjectTilesBox::Rebuild(const Catalogue& catalogue, const platform::ProgramFolders& folders) {
    // Deleting a panel also deletes its child label, so the pictures need no delete of their own.
    for (const ObjectTile& tile : tiles_) {
        delete tile.panel;
    }
    tiles_.clear();
    const QPixmap templatePicture = QPixmap::fromImage(TemplatePicture());
    for (int n = 1; n <= catalogue.CatalogueCount(); ++n) {
        // The dereference relies on the catalogue having an entry for each number from 1 to
        // CatalogueCount().
        const CatalogueEntry& entry = *catalogue.EntryAt(n);
        ObjectTile tile;
        tile.panel = new QWidget(this);
        tile.panel->setObjectName(QString::fromStdString(ObjectTileName(n)));
        // A plain child widget does not fill its own background; without this the Button colour
        // chosen below would not be seen.
        tile.panel->setAutoFillBackground(true);
        tile.panel->setBackgroundRole(QPalette::Button);
        if (tileColour_.isValid()) {
            QPalette p = tile.panel->palette();
            p.setColor(QPalette::Button, tileColour_);
            tile.panel->setPalette(p);
        }
        tile.panel->setCursor(Qt::PointingHandCursor);
        tile.picture = new QLabel(tile.panel);
        tile.picture->setScaledContents(true);
        tile.picture->setCursor(Qt::PointingHandCursor);
        tile.picture->setToolTip(QString::fromStdString(entry.Caption()));
        QPixmap picture;
        const std::string path = TilePicturePath(entry, folders);
        // An entry without a picture path and a file that fails to load end the same way, with the
        // template picture.
        if (path.empty() || !picture.load(QString::fromStdString(path))) {
            picture = templatePicture;
        }
        tile.picture->setPixmap(picture);
        for (QWidget* w : {tile.panel, static_cast<QWidget*>(tile.picture)}) {
            w->setProperty(kTileNumberProperty, n);
            w->installEventFilter(this);
        }
        tile.panel->lower();
        // Children added to a parent that is already visible stay hidden until they are shown
        // explicitly.
        tile.panel->show();
        tiles_.push_back(tile);
    }
    LayOutTiles();
}

void ObjectTilesBox::LayOutTiles() {
    layout_ = LayOutObjectTiles(TileCount(), size());
    const int contentHeight = layout_.side * TileCount();
    scrollBar_->setGeometry(width() - kTileScrollBarWidth, 0, kTileScrollBarWidth, height());
    // The range is how far the tiles overrun the box: 10 tiles of side 40 in a box 300 high give 0
    // to 100. After a rebuild with fewer tiles this also pulls an old scroll value back into
    // range, so it must come before the value is read.
    scrollBar_->setRange(0, std::max(0, contentHeight - height()));
    scrollBar_->setPageStep(std::max(1, height()));
    scrollBar_->setSingleStep(std::max(1, layout_.side / 4));
    scrollBar_->setVisible(layout_.scrollBarShown);
    const int scroll = layout_.scrollBarShown ? scrollBar_->value() : 0;
    const int tileWidth = layout_.scrollBarShown ? width() - kTileScrollBarWidth : width();
    for (int n = 1; n <= TileCount(); ++n) {
        const ObjectTile& tile = tiles_[static_cast<std::size_t>(n - 1)];
        tile.panel->setGeometry(ObjectTileRect(layout_, n, tileWidth, scroll));
        tile.picture->setGeometry(ObjectTilePictureRect(layout_));
    }
    scrollBar_->raise();
}

QWidget* ObjectTilesBox::Tile(int number) const {
    if (number < 1 || number > TileCount()) {
        return nullptr;
    }
    return tiles_[static_cast<std::size_t>(number - 1)].panel;
}

QLabel* ObjectTilesBox::TilePicture(int number) const {
    if (number < 1 || number > TileCount()) {
        return nullptr;
    }
    return tiles_[static_cast<std::size_t>(number - 1)].picture;
}

void ObjectTilesBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutTiles();
}

void ObjectTilesBox::wheelEvent(QWheelEvent* event) {
    // With nothing to scroll the event is ignored, so that Qt offers it to the parent widget.
    if (!scrollBar_->isVisible()) {
        event->ignore();
        return;
    }
    // A wheel notch is 120 and scrolls by one tile: with side 40, a turn of -240 adds 80 to the
    // value. setValue keeps the result within the range.
    scrollBar_->setValue(scrollBar_->value() - event->angleDelta().y() / 120 * layout_.side);
    event->accept();
}

bool ObjectTilesBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        return true;  // the release that follows makes the click
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Qt sends the release to the widget that took the press, wherever the pointer is by then.
        // Testing the position lets the user cancel a click by letting go outside the tile.
        if (mouse->button() == Qt::LeftButton && widget != nullptr &&
            widget->rect().contains(mouse->position().toPoint())) {
            const int number = widget->property(kTileNumberProperty).toInt();
            if (number > 0) {
                emit TileClicked(number);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ObjectTilesBox::SetTileColour(const QColor& colour) {
    // Kept for the panels a later Rebuild makes; the loop below recolours those that exist now.
    tileColour_ = colour;
    QPalette bar = scrollBar_->palette();
    bar.setColor(QPalette::Window, colour);
    bar.setColor(QPalette::Button, colour);
    scrollBar_->setPalette(bar);
    for (const ObjectTile& tile : tiles_) {
        QPalette p = tile.panel->palette();
        p.setColor(QPalette::Button, colour);
        tile.panel->setPalette(p);
    }
}

}  // namespace tesmo
