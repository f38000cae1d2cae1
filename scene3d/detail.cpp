#include "scene3d/detail.h"

#include <cmath>
#include <numbers>

namespace tesmo::scene3d {

namespace {

// The counts a coarser version may use: steps of a quarter to a third, so a
// zoom passes through few versions while each stays close to the fewest
// segments the tolerance allows.
constexpr int kLadder[] = {1,  2,  3,  4,  5,  6,  8,   10,  12,  16,  20,  24,
                           32, 40, 48, 64, 80, 96, 128, 160, 192, 256, 320, 384};

}  // namespace

int CoarsestDivisions(const RoundEdge& edge, float radiusPixels, float tolerancePixels) {
    const float radius = std::fabs(radiusPixels);
    if (!std::isfinite(radius) || edge.divisions <= edge.least) {
        return edge.divisions;
    }
    // A chord over an angle a lies at most r * (1 - cos(a / 2)) inside its arc.
    auto gap = [&](int divisions) {
        const float angle = std::fabs(edge.spanDegrees) * std::numbers::pi_v<float> / 180.0f /
                            static_cast<float>(divisions);
        return radius * (1 - std::cos(angle / 2));
    };
    // The gap shrinks as the count grows: the first count that fits is the fewest.
    for (int count : kLadder) {
        if (count >= edge.divisions) {
            break;
        }
        if (count >= edge.least && gap(count) <= tolerancePixels) {
            return count;
        }
    }
    return edge.divisions;
}

}  // namespace tesmo::scene3d
