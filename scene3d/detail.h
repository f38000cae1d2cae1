#pragma once

// Level of detail for round bodies. A body seen small is drawn with fewer
// segments around its circles, as long as its outline moves by no more than
// kOutlineTolerancePixels. Tiny triangles are what a software rasteriser
// spends most of a busy frame on, while at half a pixel the picture shows no
// difference. Picking always uses the full geometry.

namespace tesmo::scene3d {

// How far (in pixels) a coarser outline may lie inside the full one.
inline constexpr float kOutlineTolerancePixels = 0.5f;

// One circle (or arc) of a round body: its radius in the node's own space, the
// arc it spans and the segments the full geometry divides it into, never
// fewer than `least`.
struct RoundEdge {
    float radius;
    int divisions;
    int least;
    float spanDegrees = 360;
};

// The fewest segments for `edge` when its radius spans `radiusPixels`
// pixels: the smallest count of a fixed ladder (so a zoom passes through few
// distinct versions) whose segments stay within `tolerancePixels` of the
// arc, or the full count when no smaller one does.
int CoarsestDivisions(const RoundEdge& edge, float radiusPixels, float tolerancePixels);

}  // namespace tesmo::scene3d
