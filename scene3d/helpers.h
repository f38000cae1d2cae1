#pragma once

// Nodes that are not solids: dummy cubes, lines and lights.

#include <QVector3D>

#include <vector>

#include "scene3d/color.h"
#include "scene3d/node.h"

namespace tesmo::scene3d {

// A grouping node. Its cube is only a design aid: it is never drawn at run
// time and never picked; its children are drawn normally.
class DummyCube : public Node {
public:
    float CubeSize() const { return cubeSize_; }
    void SetCubeSize(float v);
    const Color& EdgeColor() const { return edgeColor_; }
    void SetEdgeColor(const Color& c);
    bool IsDrawn() const override { return false; }

private:
    float cubeSize_ = 1;
    Color edgeColor_{1, 1, 1, 1};
};

// Straight line segments through a list of nodes, drawn unlit in one colour.
class Lines : public Node {
public:
    const std::vector<QVector3D>& Nodes() const { return nodes_; }
    void SetNodes(std::vector<QVector3D> nodes);
    void AddNode(const QVector3D& p);
    // Moves node `index`, adding nodes at the origin up to it when the list is shorter.
    void SetNode(int index, const QVector3D& p);
    const Color& LineColor() const { return color_; }
    void SetLineColor(const Color& c);
    float LineWidth() const { return width_; }
    void SetLineWidth(float v);

protected:
    void BuildMesh(MeshData& mesh) const override;

private:
    std::vector<QVector3D> nodes_;
    Color color_{1, 1, 1, 1};
    float width_ = 1;
};

enum class LightStyle { Omni, Spot };

// A point light at the node's world position. Not drawn, not picked.
class LightSource : public Node {
public:
    LightStyle Style() const { return style_; }
    void SetStyle(LightStyle s);
    const Color& Ambient() const { return ambient_; }
    const Color& Diffuse() const { return diffuse_; }
    const Color& Specular() const { return specular_; }
    void SetAmbient(const Color& c);
    void SetDiffuse(const Color& c);
    void SetSpecular(const Color& c);
    // Spot cut-off in degrees; 180 lights every direction.
    float SpotCutOff() const { return spotCutOff_; }
    void SetSpotCutOff(float degrees);
    bool Shining() const { return shining_; }
    void SetShining(bool on);
    bool IsDrawn() const override { return false; }

private:
    LightStyle style_ = LightStyle::Omni;
    Color ambient_{0, 0, 0, 1};
    Color diffuse_{1, 1, 1, 1};
    Color specular_{1, 1, 1, 1};
    float spotCutOff_ = 180;
    bool shining_ = true;
};

}  // namespace tesmo::scene3d
