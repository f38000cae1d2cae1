#include "scene3d/flat_shapes.h"

#include <algorithm>
#include <cmath>

#include "scene3d/geometry.h"

namespace tesmo::scene3d {

void Rectangle::SetWidth(float v) {
    SetGeometryParam(width_, v);
}
void Rectangle::SetHeight(float v) {
    SetGeometryParam(height_, v);
}
void Rectangle::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(MakeRectangle(width_, height_));
}

void Disk::SetInnerRadius(float v) {
    SetGeometryParam(innerRadius_, v);
}
void Disk::SetOuterRadius(float v) {
    SetGeometryParam(outerRadius_, v);
}
void Disk::SetSlices(int v) {
    SetGeometryParam(slices_, ClampDivisions(v, 3));
}
void Disk::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(MakeDisk(innerRadius_, outerRadius_, slices_));
}
void Disk::RoundEdges(std::vector<RoundEdge>& edges) const {
    edges.push_back({std::max(std::fabs(innerRadius_), std::fabs(outerRadius_)), slices_, 3});
}
void Disk::BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const {
    mesh.parts.push_back(MakeDisk(innerRadius_, outerRadius_, divisions[0]));
}

}  // namespace tesmo::scene3d
