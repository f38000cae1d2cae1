#pragma once

// The solid primitives. Each keeps its parameters and builds its triangles
// on the CPU (geometry.h) when first drawn or picked after a change.
// Round bodies have their axis along Y, centred on the node's origin.

#include "scene3d/node.h"

namespace tesmo::scene3d {

// Box centred on the origin; width along X, height along Y, depth along Z.
// A negative size turns the faces across that axis inward.
class Cube : public Node {
public:
    float Width() const { return width_; }
    float Height() const { return height_; }
    float Depth() const { return depth_; }
    void SetWidth(float width);
    void SetHeight(float height);
    void SetDepth(float depth);
    void SetSize(float width, float height, float depth);

protected:
    void BuildMesh(MeshData& mesh) const override;

private:
    float width_ = 1, height_ = 1, depth_ = 1;
};

// How a cut sphere is closed where an angle limit removes its top or bottom.
enum class SphereCap { None, Flat };

// Sphere from latitude `bottom` to `top` (degrees, -90..90). A negative
// radius turns its faces inward.
class Sphere : public Node {
public:
    float Radius() const { return radius_; }
    int Slices() const { return slices_; }
    int Stacks() const { return stacks_; }
    float Top() const { return top_; }
    float Bottom() const { return bottom_; }
    SphereCap TopCap() const { return topCap_; }
    SphereCap BottomCap() const { return bottomCap_; }
    void SetRadius(float radius);
    void SetSlices(int slices);  // at least 3
    void SetStacks(int stacks);  // at least 1
    void SetTop(float degrees);
    void SetBottom(float degrees);
    void SetTopCap(SphereCap cap);
    void SetBottomCap(SphereCap cap);

protected:
    void BuildMesh(MeshData& mesh) const override;
    void RoundEdges(std::vector<RoundEdge>& edges) const override;
    void BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const override;

private:
    float radius_ = 0.5f;
    int slices_ = 16, stacks_ = 16;
    float top_ = 90, bottom_ = -90;
    SphereCap topCap_ = SphereCap::None, bottomCap_ = SphereCap::None;
};

// Which faces of a cylinder-like body are built.
struct CylinderParts {
    bool sides = true;
    bool top = true;
    bool bottom = true;
    friend bool operator==(const CylinderParts&, const CylinderParts&) = default;
};

// Cylinder (or truncated cone) from y = -height/2 (bottom radius) to +height/2 (top radius).
class Cylinder : public Node {
public:
    float TopRadius() const { return topRadius_; }
    float BottomRadius() const { return bottomRadius_; }
    float Height() const { return height_; }
    int Slices() const { return slices_; }
    int Stacks() const { return stacks_; }
    CylinderParts Parts() const { return parts_; }
    void SetTopRadius(float topRadius);
    void SetBottomRadius(float bottomRadius);
    void SetHeight(float height);
    void SetSlices(int slices);  // at least 3
    void SetStacks(int stacks);  // at least 1
    void SetParts(CylinderParts parts);

protected:
    void BuildMesh(MeshData& mesh) const override;
    void RoundEdges(std::vector<RoundEdge>& edges) const override;
    void BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const override;

private:
    float topRadius_ = 0.5f, bottomRadius_ = 0.5f, height_ = 1;
    int slices_ = 16, stacks_ = 4;
    CylinderParts parts_;
};

// Cone with its base at y = -height/2 and its tip at +height/2.
class Cone : public Node {
public:
    float BottomRadius() const { return bottomRadius_; }
    float Height() const { return height_; }
    int Slices() const { return slices_; }
    int Stacks() const { return stacks_; }
    bool HasBottom() const { return bottom_; }
    void SetBottomRadius(float bottomRadius);
    void SetHeight(float height);
    void SetSlices(int slices);  // at least 3
    void SetStacks(int stacks);  // at least 1
    void SetHasBottom(bool hasBottom);

protected:
    void BuildMesh(MeshData& mesh) const override;
    void RoundEdges(std::vector<RoundEdge>& edges) const override;
    void BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const override;

private:
    float bottomRadius_ = 0.5f, height_ = 1;
    int slices_ = 16, stacks_ = 4;
    bool bottom_ = true;
};

// Thick ring: a tube with outer and inner walls, closed by flat rings.
class Annulus : public Node {
public:
    float TopRadius() const { return topRadius_; }
    float TopInnerRadius() const { return topInnerRadius_; }
    float BottomRadius() const { return bottomRadius_; }
    float BottomInnerRadius() const { return bottomInnerRadius_; }
    float Height() const { return height_; }
    int Slices() const { return slices_; }
    int Stacks() const { return stacks_; }
    void SetTopRadius(float topRadius);
    void SetTopInnerRadius(float topInnerRadius);
    void SetBottomRadius(float bottomRadius);
    void SetBottomInnerRadius(float bottomInnerRadius);
    void SetHeight(float height);
    void SetSlices(int slices);  // at least 3
    void SetStacks(int stacks);  // at least 1

protected:
    void BuildMesh(MeshData& mesh) const override;
    void RoundEdges(std::vector<RoundEdge>& edges) const override;
    void BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const override;

private:
    float topRadius_ = 0.5f, topInnerRadius_ = 0.3f;
    float bottomRadius_ = 0.5f, bottomInnerRadius_ = 0.3f;
    float height_ = 1;
    int slices_ = 16, stacks_ = 4;
};

// Torus lying in the XY plane around the Z axis.
class Torus : public Node {
public:
    float MajorRadius() const { return majorRadius_; }
    float MinorRadius() const { return minorRadius_; }
    int Rings() const { return rings_; }
    int Sides() const { return sides_; }
    void SetMajorRadius(float majorRadius);
    void SetMinorRadius(float minorRadius);
    void SetRings(int rings);  // at least 3
    void SetSides(int sides);  // at least 3

protected:
    void BuildMesh(MeshData& mesh) const override;
    void RoundEdges(std::vector<RoundEdge>& edges) const override;
    void BuildMeshDivided(MeshData& mesh, const std::vector<int>& divisions) const override;

private:
    float majorRadius_ = 0.4f, minorRadius_ = 0.1f;
    int rings_ = 25, sides_ = 15;
};

// Arrow along +Z: a cylindrical shaft and a cone head, `height` long in all.
class ArrowLine : public Node {
public:
    float Height() const { return height_; }
    float ShaftRadius() const { return shaftRadius_; }
    float HeadRadius() const { return headRadius_; }
    float HeadLength() const { return headLength_; }
    int Slices() const { return slices_; }
    void SetHeight(float height);
    void SetShaftRadius(float shaftRadius);
    void SetHeadRadius(float headRadius);
    void SetHeadLength(float headLength);
    void SetSlices(int slices);  // at least 3

protected:
    void BuildMesh(MeshData& mesh) const override;

private:
    float height_ = 1, shaftRadius_ = 0.1f, headRadius_ = 0.2f, headLength_ = 0.2f;
    int slices_ = 4;
};

}  // namespace tesmo::scene3d
