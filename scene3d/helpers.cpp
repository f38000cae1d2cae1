/*
 * Holds the setters of the dummy cube, line and light nodes, and builds the mesh of a line node.
 * Plain values go through AssignAndMark, while edits to the list of line nodes concern the
 * geometry as well, because BuildMesh makes the polyline from that list.
 */
#include "scene3d/helpers.h"

#include "scene3d/geometry.h"

namespace tesmo::scene3d {

void DummyCube::SetCubeSize(float cubeSize) {
    AssignAndMark(cubeSize_, cubeSize);
}
void DummyCube::SetEdgeColour(const Colour& edgeColour) {
    AssignAndMark(edgeColour_, edgeColour);
}

void Lines::SetNodes(std::vector<QVector3D> nodes) {
    AssignAndMark(nodes_, nodes, Affects::Geometry);
}

void Lines::AddNode(const QVector3D& point) {
    nodes_.push_back(point);
    GeometryChanged();
}

void Lines::SetNode(int index, const QVector3D& point) {
    if (index < 0) {
        return;
    }
    // Index 5 on a list of 2 grows it to 6: entries 2 to 4 stay at the origin and entry 5 takes
    // the point.
    if (static_cast<size_t>(index) >= nodes_.size()) {
        nodes_.resize(static_cast<size_t>(index) + 1, QVector3D(0, 0, 0));
    }
    nodes_[static_cast<size_t>(index)] = point;
    GeometryChanged();
}

// Colour and width are not passed to MakePolyline, so changing them needs no new mesh.
void Lines::SetLineColour(const Colour& lineColour) {
    AssignAndMark(colour_, lineColour);
}
void Lines::SetLineWidth(float lineWidth) {
    AssignAndMark(width_, lineWidth);
}
void Lines::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(MakePolyline(nodes_));
}

void LightSource::SetStyle(LightStyle style) {
    AssignAndMark(style_, style);
}
void LightSource::SetAmbient(const Colour& ambient) {
    AssignAndMark(ambient_, ambient);
}
void LightSource::SetDiffuse(const Colour& diffuse) {
    AssignAndMark(diffuse_, diffuse);
}
void LightSource::SetSpecular(const Colour& specular) {
    AssignAndMark(specular_, specular);
}
void LightSource::SetSpotCutOff(float degrees) {
    AssignAndMark(spotCutOff_, degrees);
}
void LightSource::SetShining(bool on) {
    AssignAndMark(shining_, on);
}

}  // namespace tesmo::scene3d
