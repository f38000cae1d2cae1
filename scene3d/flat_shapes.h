#pragma once

// Flat primitives: they lie in the node's XY plane and face +Z.

#include "scene3d/node.h"

namespace tesmo::scene3d {

// A rectangle centred on the origin; the common ground of Plane and Sprite.
class Rectangle : public Node {
public:
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetWidth(float width);
    void SetHeight(float height);

protected:
    void BuildMesh(MeshData& mesh) const override;

private:
    float width_ = 1, height_ = 1;
};

// A fixed rectangle.
class Plane : public Rectangle {};

// A rectangle that always faces the camera (drawn and picked that way).
class Sprite : public Rectangle {
public:
    bool FacesCamera() const override { return true; }
};

// Disk or flat ring from the inner to the outer radius.
class Disk : public Node {
public:
    float InnerRadius() const { return innerRadius_; }
    float OuterRadius() const { return outerRadius_; }
    int Slices() const { return slices_; }
    void SetInnerRadius(float innerRadius);
    void SetOuterRadius(float outerRadius);
    void SetSlices(int slices);  // at least 3

protected:
    void BuildMesh(MeshData& mesh) const override;
    void RoundEdges(std::vector<RoundEdge>& edges) const override;
    void BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const override;

private:
    float innerRadius_ = 0, outerRadius_ = 0.5f;
    int slices_ = 16;
};

}  // namespace tesmo::scene3d
