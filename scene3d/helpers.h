#pragma once

// Nodes that are not solids: dummy cubes, lines and lights.

#include <QVector3D>

#include <vector>

#include "scene3d/colour.h"
#include "scene3d/node.h"

namespace tesmo::scene3d {

// A grouping node. Its cube is only a design aid: it is never drawn at run
// time and never picked; its children are drawn normally.
class DummyCube : public Node {
public:
    float CubeSize() const { return cubeSize_; }
    void SetCubeSize(float cubeSize);
    const Colour& EdgeColour() const { return edgeColour_; }
    void SetEdgeColour(const Colour& edgeColour);
    bool IsDrawn() const override { return false; }

private:
    float cubeSize_ = 1;
    Colour edgeColour_{1, 1, 1, 1};
};

// Straight line segments through a list of nodes, drawn unlit in one colour.
class Lines : public Node {
public:
    const std::vector<QVector3D>& Nodes() const { return nodes_; }
    void SetNodes(std::vector<QVector3D> nodes);
    void AddNode(const QVector3D& point);
    // Moves node `index`, adding nodes at the origin up to it when the list is shorter.
    void SetNode(int index, const QVector3D& point);
    const Colour& LineColour() const { return colour_; }
    void SetLineColour(const Colour& lineColour);
    float LineWidth() const { return width_; }
    void SetLineWidth(float lineWidth);

protected:
    void BuildMesh(MeshData& mesh) const override;

private:
    std::vector<QVector3D> nodes_;
    Colour colour_{1, 1, 1, 1};
    float width_ = 1;
};

enum class LightStyle { Omni, Spot };

// A point light at the node's world position. Not drawn, not picked.
class LightSource : public Node {
public:
    LightStyle Style() const { return style_; }
    void SetStyle(LightStyle style);
    const Colour& Ambient() const { return ambient_; }
    const Colour& Diffuse() const { return diffuse_; }
    const Colour& Specular() const { return specular_; }
    void SetAmbient(const Colour& ambient);
    void SetDiffuse(const Colour& diffuse);
    void SetSpecular(const Colour& specular);
    // Spot cut-off in degrees; 180 lights every direction.
    float SpotCutOff() const { return spotCutOff_; }
    void SetSpotCutOff(float degrees);
    bool Shining() const { return shining_; }
    void SetShining(bool on);
    bool IsDrawn() const override { return false; }

private:
    LightStyle style_ = LightStyle::Omni;
    Colour ambient_{0, 0, 0, 1};
    Colour diffuse_{1, 1, 1, 1};
    Colour specular_{1, 1, 1, 1};
    float spotCutOff_ = 180;
    bool shining_ = true;
};

}  // namespace tesmo::scene3d
