/*
 * Nodes for parametric solid bodies, whose parameters are turned into triangles by the Make
 * functions. Setters store a value through AssignAndMark, which marks the geometry for
 * regeneration only if the value differs; the mesh itself is built later, when the base class
 * calls BuildMesh. Round bodies also list their circles in RoundEdges, and BuildMeshDivided
 * receives one segment count for each circle, in that same order, to build a coarser version. The
 * two methods must therefore be changed together, and BuildMeshDivided must match BuildMesh in
 * everything but those counts.
 */
#include "scene3d/shapes.h"

#include <algorithm>
#include <cmath>

#include "scene3d/geometry.h"

namespace tesmo::scene3d {

void Cube::SetWidth(float width) {
    AssignAndMark(width_, width, Affects::Geometry);
}
void Cube::SetHeight(float height) {
    AssignAndMark(height_, height, Affects::Geometry);
}
void Cube::SetDepth(float depth) {
    AssignAndMark(depth_, depth, Affects::Geometry);
}

// Each dimension that differs is marked on its own, so one call can mark the node up to three
// times; repeating the current size marks nothing.
void Cube::SetSize(float width, float height, float depth) {
    AssignAndMark(width_, width, Affects::Geometry);
    AssignAndMark(height_, height, Affects::Geometry);
    AssignAndMark(depth_, depth, Affects::Geometry);
}

void Cube::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(MakeBox(width_, height_, depth_));
}

void Sphere::SetRadius(float radius) {
    AssignAndMark(radius_, radius, Affects::Geometry);
}
// The count is clamped before it is compared with the stored one, so asking again for the same
// out-of-range count does not regenerate the mesh. Three is the floor for counts around a circle,
// because a polygon needs three corners.
void Sphere::SetSlices(int slices) {
    AssignAndMark(slices_, ClampDivisions(slices, 3), Affects::Geometry);
}
// Stacks divide the arc from bottom to top, which is not a closed outline, so a single one is
// enough.
void Sphere::SetStacks(int stacks) {
    AssignAndMark(stacks_, ClampDivisions(stacks, 1), Affects::Geometry);
}
// A latitude in degrees. It is not checked against the bottom, so the two can be set in either
// order and may be crossed for a while.
void Sphere::SetTop(float top) {
    AssignAndMark(top_, std::clamp(top, -90.0f, 90.0f), Affects::Geometry);
}
void Sphere::SetBottom(float bottom) {
    AssignAndMark(bottom_, std::clamp(bottom, -90.0f, 90.0f), Affects::Geometry);
}
void Sphere::SetTopCap(SphereCap topCap) {
    AssignAndMark(topCap_, topCap, Affects::Geometry);
}
void Sphere::SetBottomCap(SphereCap bottomCap) {
    AssignAndMark(bottomCap_, bottomCap, Affects::Geometry);
}

void Sphere::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(
        MakeSphere({radius_, slices_, stacks_, top_, bottom_, topCap_, bottomCap_}));
}
// Slices go round the full circle; stacks cover only the arc between the two latitudes, 180
// degrees for 90 and -90, or 90 for an upper half. Crossed limits give an empty arc: top 30 and
// bottom 60 clamp the bottom to 30, leaving 0.
void Sphere::RoundEdges(std::vector<RoundEdge>& edges) const {
    const float top = std::clamp(top_, -90.0f, 90.0f);
    // std::clamp needs its lower bound not above its upper one, which holds because top was just
    // limited to at least -90.
    const float bottom = std::clamp(bottom_, -90.0f, top);
    edges.push_back({radius_, slices_, 3});
    edges.push_back({radius_, stacks_, 1, top - bottom});
}
// divisions[0] replaces the slices and divisions[1] the stacks, as listed in RoundEdges.
void Sphere::BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const {
    mesh.parts.push_back(
        MakeSphere({radius_, divisions[0], divisions[1], top_, bottom_, topCap_, bottomCap_}));
}

void Cylinder::SetTopRadius(float topRadius) {
    AssignAndMark(topRadius_, topRadius, Affects::Geometry);
}
void Cylinder::SetBottomRadius(float bottomRadius) {
    AssignAndMark(bottomRadius_, bottomRadius, Affects::Geometry);
}
void Cylinder::SetHeight(float height) {
    AssignAndMark(height_, height, Affects::Geometry);
}
void Cylinder::SetSlices(int slices) {
    AssignAndMark(slices_, ClampDivisions(slices, 3), Affects::Geometry);
}
void Cylinder::SetStacks(int stacks) {
    AssignAndMark(stacks_, ClampDivisions(stacks, 1), Affects::Geometry);
}

// The set of parts is compared as a whole, so a change to one of them rebuilds the entire body.
void Cylinder::SetParts(CylinderParts parts) {
    AssignAndMark(parts_, parts, Affects::Geometry);
}

void Cylinder::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(
        MakeCylinder({topRadius_, bottomRadius_, height_, slices_, stacks_, parts_}));
}
// The wider end decides, since its outline shows coarse segments first. Radii are not limited to
// positive values, hence the absolute values: 0.5 and -2 give 2. Stacks are not listed because
// they divide straight sides and do not shape the round outline.
void Cylinder::RoundEdges(std::vector<RoundEdge>& edges) const {
    edges.push_back({std::max(std::fabs(topRadius_), std::fabs(bottomRadius_)), slices_, 3});
}
void Cylinder::BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const {
    mesh.parts.push_back(
        MakeCylinder({topRadius_, bottomRadius_, height_, divisions[0], stacks_, parts_}));
}

void Cone::SetBottomRadius(float bottomRadius) {
    AssignAndMark(bottomRadius_, bottomRadius, Affects::Geometry);
}
void Cone::SetHeight(float height) {
    AssignAndMark(height_, height, Affects::Geometry);
}
void Cone::SetSlices(int slices) {
    AssignAndMark(slices_, ClampDivisions(slices, 3), Affects::Geometry);
}
void Cone::SetStacks(int stacks) {
    AssignAndMark(stacks_, ClampDivisions(stacks, 1), Affects::Geometry);
}
void Cone::SetHasBottom(bool hasBottom) {
    AssignAndMark(bottom_, hasBottom, Affects::Geometry);
}

// A cone is a cylinder with a top radius of 0. The top cap stays off, as a disc of radius 0 has no
// area, and only the bottom follows bottom_.
void Cone::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(
        MakeCylinder({0, bottomRadius_, height_, slices_, stacks_, {true, false, bottom_}}));
}
// The tip has no radius, so the base is the one circle that matters.
void Cone::RoundEdges(std::vector<RoundEdge>& edges) const {
    edges.push_back({bottomRadius_, slices_, 3});
}
// Repeats the zero radius and part flags of BuildMesh, so that only the slices differ between the
// two versions.
void Cone::BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const {
    mesh.parts.push_back(
        MakeCylinder({0, bottomRadius_, height_, divisions[0], stacks_, {true, false, bottom_}}));
}

void Annulus::SetTopRadius(float topRadius) {
    AssignAndMark(topRadius_, topRadius, Affects::Geometry);
}
void Annulus::SetTopInnerRadius(float topInnerRadius) {
    AssignAndMark(topInnerRadius_, topInnerRadius, Affects::Geometry);
}
void Annulus::SetBottomRadius(float bottomRadius) {
    AssignAndMark(bottomRadius_, bottomRadius, Affects::Geometry);
}
void Annulus::SetBottomInnerRadius(float bottomInnerRadius) {
    AssignAndMark(bottomInnerRadius_, bottomInnerRadius, Affects::Geometry);
}
void Annulus::SetHeight(float height) {
    AssignAndMark(height_, height, Affects::Geometry);
}
void Annulus::SetSlices(int slices) {
    AssignAndMark(slices_, ClampDivisions(slices, 3), Affects::Geometry);
}
void Annulus::SetStacks(int stacks) {
    AssignAndMark(stacks_, ClampDivisions(stacks, 1), Affects::Geometry);
}

void Annulus::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(MakeAnnulus({topRadius_, topInnerRadius_, bottomRadius_,
                                      bottomInnerRadius_, height_, slices_, stacks_}));
}
// All four radii count, because no setter keeps an inner radius below its outer one: outer radii
// of 1 with an inner radius of 3 give 3.
void Annulus::RoundEdges(std::vector<RoundEdge>& edges) const {
    edges.push_back({std::max({std::fabs(topRadius_), std::fabs(bottomRadius_),
                               std::fabs(topInnerRadius_), std::fabs(bottomInnerRadius_)}),
                     slices_, 3});
}
// One circle was listed, so there is one count; the stacks keep their full number.
void Annulus::BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const {
    mesh.parts.push_back(MakeAnnulus({topRadius_, topInnerRadius_, bottomRadius_,
                                      bottomInnerRadius_, height_, divisions[0], stacks_}));
}

void Torus::SetMajorRadius(float majorRadius) {
    AssignAndMark(majorRadius_, majorRadius, Affects::Geometry);
}
void Torus::SetMinorRadius(float minorRadius) {
    AssignAndMark(minorRadius_, minorRadius, Affects::Geometry);
}
void Torus::SetRings(int rings) {
    AssignAndMark(rings_, ClampDivisions(rings, 3), Affects::Geometry);
}
void Torus::SetSides(int sides) {
    AssignAndMark(sides_, ClampDivisions(sides, 3), Affects::Geometry);
}

void Torus::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(MakeTorus(majorRadius_, minorRadius_, rings_, sides_));
}
// Rings run round the main axis and are judged by the outermost circle: radii 2 and 0.5 give 2.5.
// Sides run round the tube, whose radius is the minor one.
void Torus::RoundEdges(std::vector<RoundEdge>& edges) const {
    edges.push_back({std::fabs(majorRadius_) + std::fabs(minorRadius_), rings_, 3});
    edges.push_back({minorRadius_, sides_, 3});
}
// Takes the rings first and the sides second, matching RoundEdges.
void Torus::BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const {
    mesh.parts.push_back(MakeTorus(majorRadius_, minorRadius_, divisions[0], divisions[1]));
}

void ArrowLine::SetHeight(float height) {
    AssignAndMark(height_, height, Affects::Geometry);
}
void ArrowLine::SetShaftRadius(float shaftRadius) {
    AssignAndMark(shaftRadius_, shaftRadius, Affects::Geometry);
}
void ArrowLine::SetHeadRadius(float headRadius) {
    AssignAndMark(headRadius_, headRadius, Affects::Geometry);
}
void ArrowLine::SetHeadLength(float headLength) {
    AssignAndMark(headLength_, headLength, Affects::Geometry);
}
void ArrowLine::SetSlices(int slices) {
    AssignAndMark(slices_, ClampDivisions(slices, 3), Affects::Geometry);
}

void ArrowLine::BuildMesh(MeshData& mesh) const {
    // Shaft and head are built along Y and turned to lie along +Z, tip foremost.
    const float head = std::min(headLength_, height_);
    // The head was cut to the full height, so the shaft never gets a negative length from a long
    // head. For height 10 and head length 3 the shaft is 7.
    const float shaft = height_ - head;
    MeshPart part = MakeCylinder({shaftRadius_, shaftRadius_, shaft, slices_, 1, {}});
    // Both pieces are centred on the origin when made. With height 10 and a head of 3, the shaft
    // moves by -1.5 to span -5 to 2, and the tip moves by 3.5 to span 2 to 5, so they meet at 2.
    for (auto& p : part.positions) {
        p += QVector3D(0, -height_ / 2 + shaft / 2, 0);
    }
    MeshPart tip = MakeCylinder({0, headRadius_, head, slices_, 1, {}});
    // Must be read before the tip's vertices are appended: it is the offset that makes the tip's
    // indices point at them. With 100 shaft vertices, tip index 4 becomes 104.
    const uint32_t base = static_cast<uint32_t>(part.positions.size());
    for (size_t i = 0; i < tip.positions.size(); ++i) {
        part.AddVertex(tip.positions[i] + QVector3D(0, height_ / 2 - head / 2, 0), tip.normals[i],
                       tip.texCoords[i]);
    }
    for (uint32_t index : tip.indices) {
        part.indices.push_back(base + index);
    }
    // A quarter turn about X that takes (0, 1, 0) to (0, 0, 1). Being a pure rotation, it keeps
    // the winding of the triangles and the length of the normals.
    for (size_t i = 0; i < part.positions.size(); ++i) {
        const QVector3D p = part.positions[i], n = part.normals[i];
        part.positions[i] = QVector3D(p.x(), -p.z(), p.y());
        part.normals[i] = QVector3D(n.x(), -n.z(), n.y());
    }
    mesh.parts.push_back(std::move(part));
}

}  // namespace tesmo::scene3d
