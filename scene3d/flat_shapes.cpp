/*
 * Keeps the sizes of rectangles and disks and turns them into one mesh part each. The setters mark
 * the geometry as affected, and the build methods pass the stored values to the generators.
 */
#include "scene3d/flat_shapes.h"

#include <algorithm>
#include <cmath>

#include "scene3d/geometry.h"

namespace tesmo::scene3d {

void Rectangle::SetWidth(float width) {
    AssignAndMark(width_, width, Affects::Geometry);
}
void Rectangle::SetHeight(float height) {
    AssignAndMark(height_, height, Affects::Geometry);
}
void Rectangle::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(MakeRectangle(width_, height_));
}

void Disk::SetInnerRadius(float innerRadius) {
    AssignAndMark(innerRadius_, innerRadius, Affects::Geometry);
}
void Disk::SetOuterRadius(float outerRadius) {
    AssignAndMark(outerRadius_, outerRadius, Affects::Geometry);
}
void Disk::SetSlices(int slices) {
    // The count is stored already limited to 3 to 512, so 2 becomes 3 and 10000 becomes 512.
    AssignAndMark(slices_, ClampDivisions(slices, 3), Affects::Geometry);
}
void Disk::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(MakeDisk(innerRadius_, outerRadius_, slices_));
}
void Disk::RoundEdges(std::vector<RoundEdge>& edges) const {
    // Either radius may be the larger or negative: -2 and 0.5 give an edge of radius 2.
    edges.push_back({std::max(std::fabs(innerRadius_), std::fabs(outerRadius_)), slices_, 3});
}
void Disk::BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const {
    // RoundEdges reports one edge, so only the first entry is read; divisions must not be empty.
    mesh.parts.push_back(MakeDisk(innerRadius_, outerRadius_, divisions[0]));
}

}  // namespace tesmo::scene3d
