/*
 * Works out tile positions as plain arithmetic, apart from any widget.
 */
#include "host/area/object_tiles.h"

#include <cstdio>

namespace tesmo {

ObjectTileLayout LayOutObjectTiles(int count, QSize box) {
    ObjectTileLayout layout;
    if (count * kTileSide <= box.height()) {
        layout.side = box.width();
        layout.inset = 1;
        return layout;
    }
    // In a box 48 wide and 300 high, 7 tiles of 48 need 336, so the side becomes 40; 7 * 40 = 280
    // fits, which gives inset 4 and no scroll bar. With 8 tiles, 320 is too tall: the inset is 1
    // and the bar shows.
    layout.side = box.width() - kTileScrollBarWidth;
    // Narrowed tiles that fit after all sit in the middle of the wider box.
    layout.inset = count * layout.side < box.height() ? kTileScrollBarWidth / 2 : 1;
    layout.scrollBarShown = count * layout.side > box.height();
    return layout;
}

QRect ObjectTileRect(const ObjectTileLayout& layout, int number, int boxWidth, int scroll) {
    return QRect(0, layout.side * (number - 1) - scroll, boxWidth, layout.side);
}

QRect ObjectTilePictureRect(const ObjectTileLayout& layout) {
    return QRect(layout.inset, 1, layout.side - 2, layout.side - 2);
}

std::string ObjectTileName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "knob_%03d", number);
    return name;
}

}  // namespace tesmo
