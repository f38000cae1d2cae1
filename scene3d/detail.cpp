#include "scene3d/detail.h"

#include <cmath>
#include <numbers>

namespace tesmo::scene3d {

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
    int best = edge.divisions;
    for (int halved = (edge.divisions + 1) / 2; halved >= edge.least && halved < best;
         halved = (halved + 1) / 2) {
        if (gap(halved) > tolerancePixels) {
            break;
        }
        best = halved;
        if (halved == 1) {
            break;
        }
    }
    return best;
}

}  // namespace tesmo::scene3d
