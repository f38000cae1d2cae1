#pragma once
// The scroll box of the objects bar: one picture tile per catalogue entry,
// with the entry's name and id as its hint, and a thin scroll bar when the
// tiles are taller than the box. A click on a tile reports its number.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "host/area/object_tiles.h"
#include "platform/program_folders.h"

class QLabel;
class QScrollBar;

namespace tesmo {

class Catalogue;

class ObjectTilesBox : public QWidget {
    Q_OBJECT

public:
    explicit ObjectTilesBox(QWidget* parent);

    // Drops the old tiles and makes one per entry of the catalogue; an entry
    // whose picture is missing shows the template picture. The folders say
    // where the entries' pictures are.
    void Rebuild(const Catalogue& catalogue, const platform::ProgramFolders& folders);
    // Places the tiles for the box's size and the scroll position.
    void LayOutTiles();

    int TileCount() const { return static_cast<int>(tiles_.size()); }
    // Tile number (1-based), nullptr when out of range.
    QWidget* Tile(int number) const;
    QLabel* TilePicture(int number) const;
    const ObjectTileLayout& Layout() const { return layout_; }
    QScrollBar& ScrollBar() const { return *scrollBar_; }

    // The tiles and the scroll bar take this colour, now and after rebuilds.
    void SetTileColour(const QColor& colour);

    // The picture a tile shows when its entry has none.
    static QImage TemplatePicture();

signals:
    void TileClicked(int number);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ObjectTile {
        QWidget* panel = nullptr;
        QLabel* picture = nullptr;
    };
    std::vector<ObjectTile> tiles_;
    QScrollBar* scrollBar_ = nullptr;
    ObjectTileLayout layout_;
    // Unset: the tiles keep the style's button colour.
    QColor tileColour_;
};

}  // namespace tesmo
