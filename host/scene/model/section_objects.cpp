/*
 * Turns a part kind code into a new scene node with its starting size, shape and colour.
 * MakeSectionObject looks the kind up in kMakers, calls the maker found there and then paints the
 * result white, except for a light's holder. The makers share one signature so that they fit in
 * one table; the light, line and unit makers read their MakerInput and the others ignore it. Each
 * node is handed on in a unique_ptr, so an error on the way releases what was built so far.
 */
#include "host/scene/model/section_objects.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "host/scene/model/model_files.h"
#include "host/scene/table/part_kind.h"
#include "scene3d/flat_shapes.h"
#include "scene3d/free_form.h"
#include "scene3d/helpers.h"
#include "scene3d/scene_error.h"
#include "scene3d/shapes.h"

namespace tesmo {

namespace {

// Mesh every actor starts with, from the current directory.
const char* const kActorDefaultMesh = "polka05.3ds";
// Freeforms and actors come in at this scale on every axis.
constexpr float kMeshScale = 0.05F;

// What a maker is handed: the load's random draws, the light's name suffix and
// the unit's offset.
struct MakerInput {
    // These are references only, so a MakerInput must not outlive the call it was made for;
    // MakeSectionObject builds one as a temporary for a single maker.
    const ModelLoadContext& context;
    const std::string& suffix;
    const QVector3D& offset;
};

std::unique_ptr<scene3d::Node> MakeCube(const MakerInput&) {
    return std::make_unique<scene3d::Cube>();
}

std::unique_ptr<scene3d::Node> MakeSphere(const MakerInput&) {
    auto sphere = std::make_unique<scene3d::Sphere>();
    sphere->SetRadius(0.5F);
    sphere->SetStacks(4);
    sphere->SetTopCap(scene3d::SphereCap::Flat);
    sphere->SetBottomCap(scene3d::SphereCap::Flat);
    return sphere;
}

std::unique_ptr<scene3d::Node> MakeCone(const MakerInput&) {
    auto cone = std::make_unique<scene3d::Cone>();
    cone->SetBottomRadius(0.5F);
    cone->SetHeight(1);
    cone->SetStacks(6);
    return cone;
}

std::unique_ptr<scene3d::Node> MakeCylinder(const MakerInput&) {
    auto cylinder = std::make_unique<scene3d::Cylinder>();
    // The top is twice as wide as the bottom, so a new cylinder widens upwards until the model's
    // radius keys change it.
    cylinder->SetBottomRadius(0.5F);
    cylinder->SetTopRadius(1);
    cylinder->SetHeight(1);
    cylinder->SetStacks(6);
    return cylinder;
}

std::unique_ptr<scene3d::Node> MakePlane(const MakerInput&) {
    auto plane = std::make_unique<scene3d::Plane>();
    plane->SetWidth(2.5F);
    plane->SetHeight(2);
    return plane;
}

std::unique_ptr<scene3d::Node> MakeFreeForm(const MakerInput&) {
    auto mesh = std::make_unique<scene3d::FreeForm>();
    mesh->SetScale({kMeshScale, kMeshScale, kMeshScale});
    // This is only the starting state: ApplyShapeSetting switches it off when the model's key
    // gives a number other than 1.
    mesh->SetUseMeshMaterials(true);
    return mesh;
}

std::unique_ptr<scene3d::Node> MakeLight(const MakerInput& input) {
    auto holder = std::make_unique<scene3d::Cube>();
    constexpr float kTiny = 0.0001F;
    // The cube is the part's own node and the light source hangs below it at its origin, so the
    // light follows wherever the part is moved. The tiny size keeps the cube itself from showing.
    holder->SetSize(kTiny, kTiny, kTiny);
    SetFrontColour(*holder, {1, 1, 0.2F, 1});
    // The name is built from three pieces: letters "qwert" and suffix "bako" give
    // "svetisqwertbako".
    auto* light = holder->Create<scene3d::LightSource>("svetis" + input.context.randomLetters(5) +
                                                       input.suffix);
    light->SetStyle(scene3d::LightStyle::Omni);
    light->SetPosition({0, 0, 0});
    return holder;
}

std::unique_ptr<scene3d::Node> MakeLine(const MakerInput& input) {
    auto line = std::make_unique<scene3d::Lines>();
    const float x = input.context.randomLineCoordinate();
    const float y = input.context.randomLineCoordinate();
    const float z = input.context.randomLineCoordinate();
    // Draws of -2, 0.5 and 4 give a line from (0, 0, 0) to (-2, 0.5, 4). Both nodes exist from the
    // start, so the Node1 and Node2 settings have a point to change.
    line->SetNodes({{0, 0, 0}, {x, y, z}});
    line->SetLineColour({1, 1, 1, 1});
    return line;
}

std::unique_ptr<scene3d::Node> MakeActor(const MakerInput&) {
    auto actor = std::make_unique<scene3d::Actor>();
    actor->SetScale({kMeshScale, kMeshScale, kMeshScale});
    // May throw; the unique_ptr then releases the half-built actor and the caller gets no node.
    LoadMesh(*actor, kActorDefaultMesh);
    // Direction and up are replaced as a pair and stay at right angles, which an orientation
    // needs.
    actor->SetDirection({0, 1, 0});
    actor->SetUp({1, 0, 0});
    return actor;
}

std::unique_ptr<scene3d::Node> MakeSprite(const MakerInput&) {
    auto sprite = std::make_unique<scene3d::Sprite>();
    sprite->SetWidth(1);
    sprite->SetHeight(1);
    // Drawing from the back to the front lets see-through children blend over what lies behind
    // them.
    sprite->SetChildDrawOrder(scene3d::ChildOrder::FarthestFirst);
    return sprite;
}

std::unique_ptr<scene3d::Node> MakeUnitHolder(const MakerInput& input) {
    auto holder = std::make_unique<scene3d::Cube>();
    holder->SetSize(10, 10, 10);
    holder->SetPosition(input.offset);
    holder->SetVisible(false);
    return holder;
}

std::unique_ptr<scene3d::Node> MakeDummyCube(const MakerInput&) {
    auto dummy = std::make_unique<scene3d::DummyCube>();
    dummy->SetCubeSize(1);
    dummy->SetEdgeColour({1, 1, 1, 1});
    return dummy;
}

std::unique_ptr<scene3d::Node> MakeDisk(const MakerInput&) {
    auto disk = std::make_unique<scene3d::Disk>();
    disk->SetOuterRadius(3);
    disk->SetSlices(16);
    return disk;
}

std::unique_ptr<scene3d::Node> MakeTube(const MakerInput&) {
    auto tube = std::make_unique<scene3d::Annulus>();
    // Only the outer radii are set; the inner ones keep the class's own values until
    // TopInnerRadius or BottomInnerRadius is applied.
    tube->SetTopRadius(1);
    tube->SetBottomRadius(1);
    tube->SetSlices(16);
    return tube;
}

std::unique_ptr<scene3d::Node> MakeTorus(const MakerInput&) {
    auto torus = std::make_unique<scene3d::Torus>();
    torus->SetMajorRadius(1);
    // With both radii at 1 the ring reaches from 1 - 1 = 0 to 1 + 1 = 2 from its centre, so a new
    // torus has no open hole.
    torus->SetMinorRadius(1);
    torus->SetRings(16);
    return torus;
}

std::unique_ptr<scene3d::Node> MakePointer(const MakerInput&) {
    auto arrow = std::make_unique<scene3d::ArrowLine>();
    arrow->SetSlices(3);
    arrow->SetHeight(2);
    arrow->SetVisible(false);
    return arrow;
}

// The maker of each part kind a model section creates.
struct KindMaker {
    int kind;
    std::unique_ptr<scene3d::Node> (*make)(const MakerInput& input);
};

// A kind without a row here makes MakeSectionObject throw, so a new part kind needs its maker
// added. The order of the rows is free, but each kind should appear once, as the first match is
// taken.
constexpr KindMaker kMakers[] = {
    {PartKindCube, MakeCube},       {PartKindSphere, MakeSphere},
    {PartKindCone, MakeCone},       {PartKindCylinder, MakeCylinder},
    {PartKindPlane, MakePlane},     {PartKindFreeForm, MakeFreeForm},
    {PartKindLight, MakeLight},     {PartKindLine, MakeLine},
    {PartKindActor, MakeActor},     {PartKindSprite, MakeSprite},
    {PartKindUnit, MakeUnitHolder}, {PartKindDummyCube, MakeDummyCube},
    {PartKindDisk, MakeDisk},       {PartKindTube, MakeTube},
    {PartKindTorus, MakeTorus},     {PartKindPointer, MakePointer},
};

}  // namespace

void SetFrontColour(scene3d::Node& node, const scene3d::Colour& colour) {
    // A reference, not a copy, so that both writes reach the node's material. Setting the diffuse
    // colour alone would leave the old colour showing under ambient light.
    scene3d::Material& material = node.EditMaterial();
    material.front.diffuse = colour;
    material.front.ambient = colour;
}

std::unique_ptr<scene3d::Node> MakeSectionObject(int kind, const ModelLoadContext& context,
                                                 const std::string& suffix,
                                                 const QVector3D& offset) {
    const auto* maker = std::find_if(std::begin(kMakers), std::end(kMakers),
                                     [kind](const KindMaker& entry) { return entry.kind == kind; });
    if (maker == std::end(kMakers)) {
        throw scene3d::SceneError("Unknown part kind " + std::to_string(kind));
    }
    std::unique_ptr<scene3d::Node> node = maker->make({context, suffix, offset});
    // A light's holder keeps the colour it was given.
    if (kind != PartKindLight) {
        // Runs after the maker and so overrides whatever front colour it left; without the check
        // above, the light holder's {1, 1, 0.2} would turn white.
        SetFrontColour(*node, {1, 1, 1, 1});
    }
    return node;
}

}  // namespace tesmo
