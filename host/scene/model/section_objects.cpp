#include "host/scene/model/section_objects.h"

#include <memory>
#include <utility>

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

std::unique_ptr<scene3d::Node> MakeLight(const ModelLoadContext& context,
                                         const std::string& suffix) {
    auto holder = std::make_unique<scene3d::Cube>();
    constexpr float kTiny = 0.0001F;
    holder->SetSize(kTiny, kTiny, kTiny);
    SetFrontColour(*holder, {1, 1, 0.2F, 1});
    auto* light =
        holder->Create<scene3d::LightSource>("svetis" + context.randomLetters(5) + suffix);
    light->SetStyle(scene3d::LightStyle::Omni);
    light->SetPosition({0, 0, 0});
    return holder;
}

std::unique_ptr<scene3d::Node> MakeLine(const ModelLoadContext& context) {
    auto line = std::make_unique<scene3d::Lines>();
    const float x = context.randomLineCoordinate();
    const float y = context.randomLineCoordinate();
    const float z = context.randomLineCoordinate();
    line->SetNodes({{0, 0, 0}, {x, y, z}});
    line->SetLineColour({1, 1, 1, 1});
    return line;
}

}  // namespace

void SetFrontColour(scene3d::Node& node, const scene3d::Colour& colour) {
    scene3d::Material& material = node.EditMaterial();
    material.front.diffuse = colour;
    material.front.ambient = colour;
}

std::unique_ptr<scene3d::Node> MakeSectionObject(int kind, const ModelLoadContext& context,
                                                 const std::string& suffix,
                                                 const QVector3D& offset) {
    std::unique_ptr<scene3d::Node> node;
    switch (kind) {
        case PartKindCube:
            node = std::make_unique<scene3d::Cube>();
            break;
        case PartKindSphere: {
            auto sphere = std::make_unique<scene3d::Sphere>();
            sphere->SetRadius(0.5F);
            sphere->SetStacks(4);
            sphere->SetTopCap(scene3d::SphereCap::Flat);
            sphere->SetBottomCap(scene3d::SphereCap::Flat);
            node = std::move(sphere);
            break;
        }
        case PartKindCone: {
            auto cone = std::make_unique<scene3d::Cone>();
            cone->SetBottomRadius(0.5F);
            cone->SetHeight(1);
            cone->SetStacks(6);
            node = std::move(cone);
            break;
        }
        case PartKindCylinder: {
            auto cylinder = std::make_unique<scene3d::Cylinder>();
            cylinder->SetBottomRadius(0.5F);
            cylinder->SetTopRadius(1);
            cylinder->SetHeight(1);
            cylinder->SetStacks(6);
            node = std::move(cylinder);
            break;
        }
        case PartKindPlane: {
            auto plane = std::make_unique<scene3d::Plane>();
            plane->SetWidth(2.5F);
            plane->SetHeight(2);
            node = std::move(plane);
            break;
        }
        case PartKindFreeForm: {
            auto mesh = std::make_unique<scene3d::FreeForm>();
            mesh->SetScale({kMeshScale, kMeshScale, kMeshScale});
            mesh->SetUseMeshMaterials(true);
            node = std::move(mesh);
            break;
        }
        case PartKindLight:
            node = MakeLight(context, suffix);
            break;
        case PartKindLine:
            node = MakeLine(context);
            break;
        case PartKindActor: {
            auto actor = std::make_unique<scene3d::Actor>();
            actor->SetScale({kMeshScale, kMeshScale, kMeshScale});
            LoadMesh(*actor, kActorDefaultMesh);
            actor->SetDirection({0, 1, 0});
            actor->SetUp({1, 0, 0});
            node = std::move(actor);
            break;
        }
        case PartKindSprite: {
            auto sprite = std::make_unique<scene3d::Sprite>();
            sprite->SetWidth(1);
            sprite->SetHeight(1);
            sprite->SetChildDrawOrder(scene3d::ChildOrder::FarthestFirst);
            node = std::move(sprite);
            break;
        }
        case PartKindUnit: {
            auto holder = std::make_unique<scene3d::Cube>();
            holder->SetSize(10, 10, 10);
            holder->SetPosition(offset);
            holder->SetVisible(false);
            node = std::move(holder);
            break;
        }
        case PartKindDummyCube: {
            auto dummy = std::make_unique<scene3d::DummyCube>();
            dummy->SetCubeSize(1);
            dummy->SetEdgeColour({1, 1, 1, 1});
            node = std::move(dummy);
            break;
        }
        case PartKindDisk: {
            auto disk = std::make_unique<scene3d::Disk>();
            disk->SetOuterRadius(3);
            disk->SetSlices(16);
            node = std::move(disk);
            break;
        }
        case PartKindTube: {
            auto tube = std::make_unique<scene3d::Annulus>();
            tube->SetTopRadius(1);
            tube->SetBottomRadius(1);
            tube->SetSlices(16);
            node = std::move(tube);
            break;
        }
        case PartKindTorus: {
            auto torus = std::make_unique<scene3d::Torus>();
            torus->SetMajorRadius(1);
            torus->SetMinorRadius(1);
            torus->SetRings(16);
            node = std::move(torus);
            break;
        }
        case PartKindPointer: {
            auto arrow = std::make_unique<scene3d::ArrowLine>();
            arrow->SetSlices(3);
            arrow->SetHeight(2);
            arrow->SetVisible(false);
            node = std::move(arrow);
            break;
        }
        default:
            throw scene3d::SceneError("Unknown part kind " + std::to_string(kind));
    }
    if (kind != PartKindLight) {
        SetFrontColour(*node, {1, 1, 1, 1});
    }
    return node;
}

}  // namespace tesmo
