#include "scene3d/helpers.h"

#include "scene3d/geometry.h"

namespace tesmo::scene3d {

void DummyCube::SetCubeSize(float v) {
    SetLookParam(cubeSize_, v);
}
void DummyCube::SetEdgeColor(const Color& c) {
    SetLookParam(edgeColor_, c);
}

void Lines::SetNodes(std::vector<QVector3D> nodes) {
    SetGeometryParam(nodes_, nodes);
}

void Lines::AddNode(const QVector3D& p) {
    nodes_.push_back(p);
    GeometryChanged();
}

void Lines::SetNode(int index, const QVector3D& p) {
    if (index < 0) {
        return;
    }
    if (static_cast<size_t>(index) >= nodes_.size()) {
        nodes_.resize(static_cast<size_t>(index) + 1, QVector3D(0, 0, 0));
    }
    nodes_[static_cast<size_t>(index)] = p;
    GeometryChanged();
}

void Lines::SetLineColor(const Color& c) {
    SetLookParam(color_, c);
}
void Lines::SetLineWidth(float v) {
    SetLookParam(width_, v);
}
void Lines::BuildMesh(MeshData& mesh) const {
    mesh.parts.push_back(MakePolyline(nodes_));
}

void LightSource::SetStyle(LightStyle s) {
    SetLookParam(style_, s);
}
void LightSource::SetAmbient(const Color& c) {
    SetLookParam(ambient_, c);
}
void LightSource::SetDiffuse(const Color& c) {
    SetLookParam(diffuse_, c);
}
void LightSource::SetSpecular(const Color& c) {
    SetLookParam(specular_, c);
}
void LightSource::SetSpotCutOff(float degrees) {
    SetLookParam(spotCutOff_, degrees);
}
void LightSource::SetShining(bool on) {
    SetLookParam(shining_, on);
}

}  // namespace tesmo::scene3d
