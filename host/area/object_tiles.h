#pragma once
// Where the picture tiles of the objects bar go: one tile per catalogue entry,
// stacked from the top in catalogue order inside the bar's scroll box. When
// they do not all fit, they narrow to leave room for the scroll bar.

#include <QRect>
#include <QSize>

#include <string>

namespace tesmo {

// Side of a tile's picture before the bar shrinks it.
inline constexpr int kTileSide = 48;
// Width of the scroll box's scroll bar.
inline constexpr int kTileScrollBarWidth = 8;

struct ObjectTileLayout {
    // Height of every tile; its picture is a square of side - 2.
    int side = kTileSide;
    // Left edge of each picture inside its tile.
    int inset = 1;
    // The scroll bar shows when the tiles are taller than the box.
    bool scrollBarShown = false;
};

// The layout for count tiles in a scroll box of this size.
ObjectTileLayout LayOutObjectTiles(int count, QSize box);

// Tile number (1-based) in box coordinates, moved up by the scroll position;
// its picture's rectangle inside the tile.
QRect ObjectTileRect(const ObjectTileLayout& layout, int number, int boxWidth, int scroll);
QRect ObjectTilePictureRect(const ObjectTileLayout& layout);

// The object name of tile number ("knob_001" ...).
std::string ObjectTileName(int number);

}  // namespace tesmo
