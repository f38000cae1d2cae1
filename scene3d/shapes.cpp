#include "scene3d/shapes.h"

#include <algorithm>
#include <cmath>

#include "scene3d/geometry.h"

namespace tesmo::scene3d {

void Cube::SetWidth(float v) {
    SetGeometryParam(width_, v);
}
void Cube::SetHeight(float v) {
    SetGeometryParam(height_, v);
}
void Cube::SetDepth(float v) {
    SetGeometryParam(depth_, v);
}

void Cube::SetSize(float width, float height, float depth) {
    SetGeometryParam(width_, width);
    SetGeometryParam(height_, height);
    SetGeometryParam(depth_, depth);
}

void Cube::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(MakeBox(width_, height_, depth_));
}

void Sphere::SetRadius(float v) {
    SetGeometryParam(radius_, v);
}
void Sphere::SetSlices(int v) {
    SetGeometryParam(slices_, ClampDivisions(v, 3));
}
void Sphere::SetStacks(int v) {
    SetGeometryParam(stacks_, ClampDivisions(v, 1));
}
void Sphere::SetTop(float v) {
    SetGeometryParam(top_, std::clamp(v, -90.0f, 90.0f));
}
void Sphere::SetBottom(float v) {
    SetGeometryParam(bottom_, std::clamp(v, -90.0f, 90.0f));
}
void Sphere::SetTopCap(SphereCap v) {
    SetGeometryParam(topCap_, v);
}
void Sphere::SetBottomCap(SphereCap v) {
    SetGeometryParam(bottomCap_, v);
}

void Sphere::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(
        MakeSphere({radius_, slices_, stacks_, top_, bottom_, topCap_, bottomCap_}));
}
void Sphere::RoundEdges(std::vector<RoundEdge>& edges) const {
    const float top = std::clamp(top_, -90.0f, 90.0f);
    const float bottom = std::clamp(bottom_, -90.0f, top);
    edges.push_back({radius_, slices_, 3});
    edges.push_back({radius_, stacks_, 1, top - bottom});
}
void Sphere::BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const {
    mesh.parts.push_back(
        MakeSphere({radius_, divisions[0], divisions[1], top_, bottom_, topCap_, bottomCap_}));
}

void Cylinder::SetTopRadius(float v) {
    SetGeometryParam(topRadius_, v);
}
void Cylinder::SetBottomRadius(float v) {
    SetGeometryParam(bottomRadius_, v);
}
void Cylinder::SetHeight(float v) {
    SetGeometryParam(height_, v);
}
void Cylinder::SetSlices(int v) {
    SetGeometryParam(slices_, ClampDivisions(v, 3));
}
void Cylinder::SetStacks(int v) {
    SetGeometryParam(stacks_, ClampDivisions(v, 1));
}

void Cylinder::SetParts(CylinderParts parts) {
    SetGeometryParam(parts_, parts);
}

void Cylinder::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(
        MakeCylinder({topRadius_, bottomRadius_, height_, slices_, stacks_, parts_}));
}
void Cylinder::RoundEdges(std::vector<RoundEdge>& edges) const {
    edges.push_back({std::max(std::fabs(topRadius_), std::fabs(bottomRadius_)), slices_, 3});
}
void Cylinder::BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const {
    mesh.parts.push_back(
        MakeCylinder({topRadius_, bottomRadius_, height_, divisions[0], stacks_, parts_}));
}

void Cone::SetBottomRadius(float v) {
    SetGeometryParam(bottomRadius_, v);
}
void Cone::SetHeight(float v) {
    SetGeometryParam(height_, v);
}
void Cone::SetSlices(int v) {
    SetGeometryParam(slices_, ClampDivisions(v, 3));
}
void Cone::SetStacks(int v) {
    SetGeometryParam(stacks_, ClampDivisions(v, 1));
}
void Cone::SetHasBottom(bool v) {
    SetGeometryParam(bottom_, v);
}

void Cone::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(
        MakeCylinder({0, bottomRadius_, height_, slices_, stacks_, {true, false, bottom_}}));
}
void Cone::RoundEdges(std::vector<RoundEdge>& edges) const {
    edges.push_back({bottomRadius_, slices_, 3});
}
void Cone::BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const {
    mesh.parts.push_back(
        MakeCylinder({0, bottomRadius_, height_, divisions[0], stacks_, {true, false, bottom_}}));
}

void Annulus::SetTopRadius(float v) {
    SetGeometryParam(topRadius_, v);
}
void Annulus::SetTopInnerRadius(float v) {
    SetGeometryParam(topInnerRadius_, v);
}
void Annulus::SetBottomRadius(float v) {
    SetGeometryParam(bottomRadius_, v);
}
void Annulus::SetBottomInnerRadius(float v) {
    SetGeometryParam(bottomInnerRadius_, v);
}
void Annulus::SetHeight(float v) {
    SetGeometryParam(height_, v);
}
void Annulus::SetSlices(int v) {
    SetGeometryParam(slices_, ClampDivisions(v, 3));
}
void Annulus::SetStacks(int v) {
    SetGeometryParam(stacks_, ClampDivisions(v, 1));
}

void Annulus::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(MakeAnnulus({topRadius_, topInnerRadius_, bottomRadius_,
                                      bottomInnerRadius_, height_, slices_, stacks_}));
}
void Annulus::RoundEdges(std::vector<RoundEdge>& edges) const {
    edges.push_back({std::max({std::fabs(topRadius_), std::fabs(bottomRadius_),
                               std::fabs(topInnerRadius_), std::fabs(bottomInnerRadius_)}),
                     slices_, 3});
}
void Annulus::BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const {
    mesh.parts.push_back(MakeAnnulus({topRadius_, topInnerRadius_, bottomRadius_,
                                      bottomInnerRadius_, height_, divisions[0], stacks_}));
}

void Torus::SetMajorRadius(float v) {
    SetGeometryParam(majorRadius_, v);
}
void Torus::SetMinorRadius(float v) {
    SetGeometryParam(minorRadius_, v);
}
void Torus::SetRings(int v) {
    SetGeometryParam(rings_, ClampDivisions(v, 3));
}
void Torus::SetSides(int v) {
    SetGeometryParam(sides_, ClampDivisions(v, 3));
}

void Torus::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(MakeTorus(majorRadius_, minorRadius_, rings_, sides_));
}
void Torus::RoundEdges(std::vector<RoundEdge>& edges) const {
    edges.push_back({std::fabs(majorRadius_) + std::fabs(minorRadius_), rings_, 3});
    edges.push_back({minorRadius_, sides_, 3});
}
void Torus::BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const {
    mesh.parts.push_back(MakeTorus(majorRadius_, minorRadius_, divisions[0], divisions[1]));
}

void ArrowLine::SetHeight(float v) {
    SetGeometryParam(height_, v);
}
void ArrowLine::SetShaftRadius(float v) {
    SetGeometryParam(shaftRadius_, v);
}
void ArrowLine::SetHeadRadius(float v) {
    SetGeometryParam(headRadius_, v);
}
void ArrowLine::SetHeadLength(float v) {
    SetGeometryParam(headLength_, v);
}
void ArrowLine::SetSlices(int v) {
    SetGeometryParam(slices_, ClampDivisions(v, 3));
}

void ArrowLine::BuildMesh(MeshData& mesh) const {
    // Shaft and head are built along Y and turned to lie along +Z, tip foremost.
    const float head = std::min(headLength_, height_);
    const float shaft = height_ - head;
    MeshPart part = MakeCylinder({shaftRadius_, shaftRadius_, shaft, slices_, 1, {}});
    for (auto& p : part.positions) {
        p += QVector3D(0, -height_ / 2 + shaft / 2, 0);
    }
    MeshPart tip = MakeCylinder({0, headRadius_, head, slices_, 1, {}});
    const uint32_t base = static_cast<uint32_t>(part.positions.size());
    for (size_t i = 0; i < tip.positions.size(); ++i) {
        part.AddVertex(tip.positions[i] + QVector3D(0, height_ / 2 - head / 2, 0), tip.normals[i],
                       tip.texCoords[i]);
    }
    for (uint32_t index : tip.indices) {
        part.indices.push_back(base + index);
    }
    for (size_t i = 0; i < part.positions.size(); ++i) {
        const QVector3D p = part.positions[i], n = part.normals[i];
        part.positions[i] = QVector3D(p.x(), -p.z(), p.y());
        part.normals[i] = QVector3D(n.x(), -n.z(), n.y());
    }
    mesh.parts.push_back(std::move(part));
}

}  // namespace tesmo::scene3d
