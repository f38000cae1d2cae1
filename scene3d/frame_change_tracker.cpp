/*
 * Works out which pixels of a view differ from the previous frame. Next projects each item to a
 * screen rectangle, compares it with the record kept under the node's id and unites the rectangles
 * of what differs. Records the current call did not refresh belong to nodes no longer drawn; their
 * last rectangles are added before they are dropped.
 */
#include "scene3d/frame_change_tracker.h"

#include <QVector4D>

#include <algorithm>
#include <cmath>

#include "scene3d/helpers.h"

namespace tesmo::scene3d {

namespace {

// Rasterisation rules and filtering may touch a pixel past the exact edge.
constexpr int kEdgeMargin = 2;

}  // namespace

QRect FrameChangeTracker::ScreenRect(const DrawItem& item, const QMatrix4x4& viewProjection,
                                     QSize pixels) {
    const QRect whole(QPoint(0, 0), pixels);
    const Box& box = item.node->Mesh().bounds;
    if (box.IsEmpty()) {
        return whole;
    }
    const QMatrix4x4 clip = viewProjection * item.world;
    float left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (int i = 0; i < 8; ++i) {
        const QVector4D c = clip.map(QVector4D(box.Corner(i), 1));
        // The negated comparison also catches a NaN, which a plain "less or equal" test would let
        // through.
        if (!(c.w() > 1e-6f)) {
            return whole;  // at or behind the eye: the projection says nothing
        }
        // Maps -1..1 to pixels: at a width of 800, 0.5 becomes 600. The next line flips y, since
        // clip space grows upwards and pixel rows downwards: at a height of 600, 0.5 becomes 150.
        const float x = (c.x() / c.w() + 1) / 2 * static_cast<float>(pixels.width());
        const float y = (1 - c.y() / c.w()) / 2 * static_cast<float>(pixels.height());
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    int margin = kEdgeMargin;
    if (const auto* lines = dynamic_cast<const Lines*>(item.node)) {
        // The mesh bounds know nothing of the line width, so it is added here: a width of 1.5
        // makes the margin 4.
        margin += static_cast<int>(std::ceil(lines->LineWidth()));
    } else if (!item.node->Mesh().onlyTriangles) {
        margin += 1;
    }
    // Far outside the view the float-to-int conversion would overflow.
    const float limit = 4.0f * static_cast<float>(std::max(pixels.width(), pixels.height()) + 1);
    // For 800 x 600 pixels the limit is 3204, still well outside the view, so clamping does not
    // alter the intersection below.
    auto bound = [limit](float v) { return std::clamp(v, -limit, limit); };
    const QRect rect(QPoint(static_cast<int>(std::floor(bound(left))) - margin,
                            static_cast<int>(std::floor(bound(top))) - margin),
                     QPoint(static_cast<int>(std::ceil(bound(right))) + margin,
                            static_cast<int>(std::ceil(bound(bottom))) + margin));
    return rect.intersected(whole);
}

void FrameChangeTracker::Forget() {
    // The records stay; the next call still compares against them and refreshes them.
    known_ = false;
}

FrameChangeTracker::Redraw FrameChangeTracker::Next(const DrawList& list,
                                                    const QMatrix4x4& viewProjection, QSize pixels,
                                                    bool forceWhole) {
    ++frame_;
    std::vector<Light> lights;
    lights.reserve(list.lights.size());
    for (const LightItem& light : list.lights) {
        lights.push_back({light.light->Id(), light.light->LastChange(), light.position});
    }
    // A whole redraw does not skip the loops below, because the records must match this frame for
    // the next comparison.
    bool whole = forceWhole || !known_ || pixels != pixels_ || viewProjection != viewProjection_ ||
                 lights != lights_;
    QRect area;
    for (const DrawItem& item : list.items) {
        const QRect rect = ScreenRect(item, viewProjection, pixels);
        auto [it, added] = drawn_.try_emplace(item.node->Id());
        Drawn& before = it->second;
        if (added) {
            area |= rect;
        } else if (before.lastChange != item.node->LastChange() || before.world != item.world) {
            // The old rectangle is needed as well, or the node's former image would stay on
            // screen.
            area |= before.rect | rect;
        }
        // Unchanged nodes are stored too: the new frame number keeps them from being dropped in
        // the loop below.
        before = Drawn{rect, item.world, item.node->LastChange(), frame_};
    }
    // Nodes drawn last time and not now were hidden or removed.
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        if (it->second.frame != frame_) {
            area |= it->second.rect;
            it = drawn_.erase(it);
        } else {
            ++it;
        }
    }
    lights_ = std::move(lights);
    viewProjection_ = viewProjection;
    pixels_ = pixels;
    known_ = true;
    const QRect full(QPoint(0, 0), pixels);
    if (whole || area == full) {
        return Redraw{true, full};
    }
    return Redraw{false, area};
}

}  // namespace tesmo::scene3d
