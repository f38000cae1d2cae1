/*
 * Applies one numeric model key to a scene node by trying the shape classes in turn.
 * ApplyShapeSetting first deals with CubeSize, which needs three numbers, and UseMeshMaterials,
 * which needs a yes or no; other settings go through a chain of ApplyAs calls, one per class, each
 * with its own rows of setters. The first class that fits the node ends the chain, whether or not
 * it has a row for the setting, so an unsuited key changes nothing. Setters get the number both as
 * read and rounded, and use the form they need.
 */
#include "host/scene/model/shape_settings.h"

#include <initializer_list>

#include "scene3d/flat_shapes.h"
#include "scene3d/free_form.h"
#include "scene3d/helpers.h"
#include "scene3d/shapes.h"
#include "shared/text/number_reading.h"

namespace tesmo {

namespace {

// What one setting does to a node of class T, given Number and Number rounded.
template <class T>
struct Setter {
    ShapeSetting setting;
    // A plain function pointer, so a row's lambda cannot capture anything and must work from its
    // arguments alone. One signature serves both kinds of setter; each leaves the number it
    // ignores unnamed.
    void (*apply)(T& node, float number, int rounded);
};

// Applies setting through the first matching row when node is a T; false
// when node is of another class.
template <class T>
bool ApplyAs(scene3d::Node& node, ShapeSetting setting, float number, int rounded,
             std::initializer_list<Setter<T>> rows) {
    // The cast also succeeds for classes derived from T. If one shape class derives from another,
    // the derived one must therefore stand earlier in the chain, or its own rows are never
    // reached.
    T* typed = dynamic_cast<T*>(&node);
    if (typed == nullptr) {
        return false;
    }
    for (const Setter<T>& row : rows) {
        if (row.setting == setting) {
            row.apply(*typed, number, rounded);
            break;
        }
    }
    // True even when no row matched: the node's class has been found, so trying the remaining
    // classes would be pointless.
    return true;
}

using scene3d::Annulus;
using scene3d::Cone;
using scene3d::Cube;
using scene3d::Cylinder;
using scene3d::Disk;
using scene3d::FreeForm;
using scene3d::Lines;
using scene3d::Plane;
using scene3d::Sphere;
using scene3d::Sprite;
using scene3d::Torus;
using S = ShapeSetting;

void SetLineColour(Lines& line, int component, float value) {
    // The colour is read, changed in one component and written back, so the other components keep
    // their values: green 0.5 on a white line gives (1, 0.5, 1, 1). A component other than 0 or 1
    // means blue.
    scene3d::Colour colour = line.LineColour();
    (component == 0 ? colour.r : component == 1 ? colour.g : colour.b) = value;
    line.SetLineColour(colour);
}

void SetLineNode(Lines& line, int index, int axis, float value) {
    // The point is read first so that its other two axes survive: setting Node2Y to 3 on a line
    // ending at (-2, 0.5, 4) moves that end to (-2, 3, 4). A node the line does not have yet
    // starts from the origin, which also avoids indexing past the end of the list.
    QVector3D point = index < static_cast<int>(line.Nodes().size())
                          ? line.Nodes()[static_cast<std::size_t>(index)]
                          : QVector3D();
    point[axis] = value;
    line.SetNode(index, point);
}

}  // namespace

void ApplyShapeSetting(scene3d::Node& node, ShapeSetting setting, const ModelNumbers& numbers) {
    const float n = static_cast<float>(numbers.Number());
    // Rounded from Number itself, not from n. For 7.6 a radius row uses 7.6 and a stacks row uses
    // 8.
    const int r = RoundToInt(numbers.Number());
    if (setting == S::CubeSize) {
        if (auto* cube = dynamic_cast<Cube*>(&node)) {
            cube->SetSize(numbers.Values(1), numbers.Values(2), numbers.Values(3));
        }
        // Returns even when the node is no cube, because no row in the chain below handles this
        // setting.
        return;
    }
    if (setting == S::UseMeshMaterials) {
        if (auto* mesh = dynamic_cast<FreeForm*>(&node)) {
            // Only exactly 1 switches the mesh's materials on; 0, 2 or 0.5 switch them off.
            mesh->SetUseMeshMaterials(numbers.Number() == 1);
        }
        return;
    }
    // The || operators run the calls from left to right and stop at the first that returns true;
    // the final value is not used, and a node of none of these classes fails every cast and stays
    // as it was. The same setting can mean different things: Radius is a torus's major radius but
    // a disk's outer radius, and Stacks and Slices become a torus's rings and sides. A sphere's
    // angle limits take the rounded number turned back into a float, so 44.7 is applied as 45.
    ApplyAs<Cube>(node, setting, n, r,
                  {{S::Width, [](Cube& c, float v, int) { c.SetWidth(v); }},
                   {S::Height, [](Cube& c, float v, int) { c.SetHeight(v); }},
                   {S::Depth, [](Cube& c, float v, int) { c.SetDepth(v); }}}) ||
        ApplyAs<Sphere>(
            node, setting, n, r,
            {{S::Radius, [](Sphere& s, float v, int) { s.SetRadius(v); }},
             {S::Stacks, [](Sphere& s, float, int i) { s.SetStacks(i); }},
             {S::Slices, [](Sphere& s, float, int i) { s.SetSlices(i); }},
             {S::TopAngle, [](Sphere& s, float, int i) { s.SetTop(float(i)); }},
             {S::BottomAngle, [](Sphere& s, float, int i) { s.SetBottom(float(i)); }}}) ||
        ApplyAs<Cone>(node, setting, n, r,
                      {{S::BottomRadius, [](Cone& c, float v, int) { c.SetBottomRadius(v); }},
                       {S::Height, [](Cone& c, float v, int) { c.SetHeight(v); }},
                       {S::Stacks, [](Cone& c, float, int i) { c.SetStacks(i); }},
                       {S::Slices, [](Cone& c, float, int i) { c.SetSlices(i); }}}) ||
        ApplyAs<Cylinder>(
            node, setting, n, r,
            {{S::BottomRadius, [](Cylinder& c, float v, int) { c.SetBottomRadius(v); }},
             {S::TopRadius, [](Cylinder& c, float v, int) { c.SetTopRadius(v); }},
             {S::Height, [](Cylinder& c, float v, int) { c.SetHeight(v); }},
             {S::Stacks, [](Cylinder& c, float, int i) { c.SetStacks(i); }},
             {S::Slices, [](Cylinder& c, float, int i) { c.SetSlices(i); }}}) ||
        ApplyAs<Annulus>(
            node, setting, n, r,
            {{S::TopRadius, [](Annulus& a, float v, int) { a.SetTopRadius(v); }},
             {S::TopInnerRadius, [](Annulus& a, float v, int) { a.SetTopInnerRadius(v); }},
             {S::BottomRadius, [](Annulus& a, float v, int) { a.SetBottomRadius(v); }},
             {S::BottomInnerRadius, [](Annulus& a, float v, int) { a.SetBottomInnerRadius(v); }},
             {S::Height, [](Annulus& a, float v, int) { a.SetHeight(v); }},
             {S::Stacks, [](Annulus& a, float, int i) { a.SetStacks(i); }},
             {S::Slices, [](Annulus& a, float, int i) { a.SetSlices(i); }}}) ||
        ApplyAs<Torus>(node, setting, n, r,
                       {{S::Radius, [](Torus& t, float v, int) { t.SetMajorRadius(v); }},
                        {S::MinorRadius, [](Torus& t, float v, int) { t.SetMinorRadius(v); }},
                        {S::Stacks, [](Torus& t, float, int i) { t.SetRings(i); }},
                        {S::Slices, [](Torus& t, float, int i) { t.SetSides(i); }}}) ||
        ApplyAs<Disk>(node, setting, n, r,
                      {{S::Radius, [](Disk& d, float v, int) { d.SetOuterRadius(v); }},
                       {S::InnerRadius, [](Disk& d, float v, int) { d.SetInnerRadius(v); }},
                       {S::Slices, [](Disk& d, float, int i) { d.SetSlices(i); }}}) ||
        ApplyAs<Plane>(node, setting, n, r,
                       {{S::Width, [](Plane& p, float v, int) { p.SetWidth(v); }},
                        {S::Height, [](Plane& p, float v, int) { p.SetHeight(v); }}}) ||
        ApplyAs<Sprite>(node, setting, n, r,
                        {{S::Width, [](Sprite& p, float v, int) { p.SetWidth(v); }},
                         {S::Height, [](Sprite& p, float v, int) { p.SetHeight(v); }}}) ||
        ApplyAs<Lines>(node, setting, n, r,
                       {{S::LineRed, [](Lines& l, float v, int) { SetLineColour(l, 0, v); }},
                        {S::LineGreen, [](Lines& l, float v, int) { SetLineColour(l, 1, v); }},
                        {S::LineBlue, [](Lines& l, float v, int) { SetLineColour(l, 2, v); }},
                        {S::LineWidth, [](Lines& l, float v, int) { l.SetLineWidth(v); }},
                        {S::Node1X, [](Lines& l, float v, int) { SetLineNode(l, 0, 0, v); }},
                        {S::Node1Y, [](Lines& l, float v, int) { SetLineNode(l, 0, 1, v); }},
                        {S::Node1Z, [](Lines& l, float v, int) { SetLineNode(l, 0, 2, v); }},
                        {S::Node2X, [](Lines& l, float v, int) { SetLineNode(l, 1, 0, v); }},
                        {S::Node2Y, [](Lines& l, float v, int) { SetLineNode(l, 1, 1, v); }},
                        {S::Node2Z, [](Lines& l, float v, int) { SetLineNode(l, 1, 2, v); }}});
}

}  // namespace tesmo
