#pragma once

#include <QMatrix4x4>
#include <QRect>
#include <QSize>
#include <QVector3D>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "scene3d/draw_list.h"

namespace tesmo::scene3d {

// Finds the part of a view that must be drawn again. It keeps, for every node
// drawn last time, its screen rectangle, world transform and last change;
// the next frame then only needs the rectangles of nodes that moved, changed,
// appeared or went away. A camera, light or view-size change, or one the
// caller forces (the tree itself changed, the view's settings), needs the
// whole view. A second hand turning redraws the face it sweeps, not the room.
class FrameChangeTracker {
public:
    struct Redraw {
        bool whole = true;
        QRect area;  // when not whole: the pixels to draw, top-left origin; empty for none
    };

    // Compares `list` (what is drawn now, seen through `viewProjection` in a
    // view of `pixels`) with what was drawn before and remembers it for the next call.
    Redraw Next(const DrawList& list, const QMatrix4x4& viewProjection, QSize pixels,
                bool forceWhole);
    // Makes the next call answer the whole view.
    void Forget();

    // The pixels a drawn node may cover, grown by a margin for rasterisation
    // and line widths; the whole view when part of it is behind the camera.
    static QRect ScreenRect(const DrawItem& item, const QMatrix4x4& viewProjection, QSize pixels);

private:
    struct Drawn {
        QRect rect;
        QMatrix4x4 world;
        uint64_t lastChange = 0;
        uint64_t frame = 0;
    };
    struct Light {
        uint64_t id;
        uint64_t lastChange;
        QVector3D position;
        bool operator==(const Light&) const = default;
    };

    std::unordered_map<uint64_t, Drawn> drawn_;
    std::vector<Light> lights_;
    QMatrix4x4 viewProjection_;
    QSize pixels_;
    uint64_t frame_ = 0;
    bool known_ = false;
};

}  // namespace tesmo::scene3d
