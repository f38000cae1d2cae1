/*
 * Carries out get and set requests on one part of an object. A request is read from the exchange
 * block, its part is looked up, and its code picks the field, scene node setter or callback that
 * handles it. Texts and plain record fields are dealt with before the scene object is needed, so
 * they also work for a part without one. Requests that find no target return quietly, and a get
 * then leaves the block as it was. Several code groups are handled as ranges, so the order of the
 * codes matters here.
 */
#include "host/protocol/part_properties.h"

#include <QVector3D>

#include <optional>

#include "host/scene/table/object_table.h"
#include "scene3d/flat_shapes.h"
#include "scene3d/material.h"
#include "scene3d/node.h"
#include "scene3d/shapes.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/motion_text.h"
#include "shared/protocol/property_codes.h"
#include "shared/text/number_reading.h"

namespace tesmo {

namespace {

using protocol::PropertyCode;

// The part a request names, with the last part standing in for LastPart;
// nullptr when the number is outside the list.
PartRecord* RequestedPart(ObjectRecord& object, std::int32_t partNumber) {
    // In an object with five parts, LastPart becomes 5; the lookup below still decides whether
    // that part exists.
    if (partNumber == protocol::LastPart) {
        partNumber = object.PartCount;
    }
    return PartAt(object, partNumber);
}

// Which of the three values a position, angle, scale or dimension code means.
int AxisOf(PropertyCode code, PropertyCode first) {
    // Relies on the three codes of a group having consecutive values: the third code minus the
    // first gives axis 2.
    return static_cast<int>(code) - static_cast<int>(first);
}

// Gives nullptr both for a part without a scene object and for one whose object is of another
// class, so callers need just one test.
template <typename Shape>
Shape* ShapeOf(PartRecord& part) {
    return dynamic_cast<Shape*>(part.SceneObject);
}

// The same axis number means something else for each kind: axis 0 is a cube's width, a sphere's
// radius, a cone's bottom radius and a cylinder's top radius. An axis that the kind does not use
// is ignored. The part's kind and its scene object's class must both match before anything is set.
void SetDimension(PartRecord& part, int axis, float v) {
    switch (part.Kind) {
        case PartKindCube:
            if (auto* cube = ShapeOf<scene3d::Cube>(part)) {
                if (axis == 0)
                    cube->SetWidth(v);
                if (axis == 1)
                    cube->SetHeight(v);
                if (axis == 2)
                    cube->SetDepth(v);
            }
            break;
        case PartKindSphere:
            if (auto* sphere = ShapeOf<scene3d::Sphere>(part); sphere && axis == 0) {
                sphere->SetRadius(v);
            }
            break;
        case PartKindCone:
            if (auto* cone = ShapeOf<scene3d::Cone>(part)) {
                if (axis == 0)
                    cone->SetBottomRadius(v);
                if (axis == 1)
                    cone->SetHeight(v);
            }
            break;
        case PartKindCylinder:
            if (auto* cylinder = ShapeOf<scene3d::Cylinder>(part)) {
                if (axis == 0)
                    cylinder->SetTopRadius(v);
                if (axis == 1)
                    cylinder->SetHeight(v);
                if (axis == 2)
                    cylinder->SetBottomRadius(v);
            }
            break;
        case PartKindPlane:
        case PartKindSprite:
            // Planes and sprites are both rectangles in the scene, so they share width and height
            // and have no third value.
            if (auto* rectangle = ShapeOf<scene3d::Rectangle>(part)) {
                if (axis == 0)
                    rectangle->SetWidth(v);
                if (axis == 1)
                    rectangle->SetHeight(v);
            }
            break;
        default:
            break;
    }
}

// The size value a get request reads: cubes and planes only.
std::optional<float> DimensionOf(PartRecord& part, int axis) {
    if (part.Kind == PartKindCube) {
        if (auto* cube = ShapeOf<scene3d::Cube>(part)) {
            // The order must match the cube's axes in SetDimension, or a value would be read back
            // under another code. The caller's range check keeps axis within 0 to 2.
            const float sizes[] = {cube->Width(), cube->Height(), cube->Depth()};
            return sizes[axis];
        }
    }
    if (part.Kind == PartKindPlane && axis < 2) {
        if (auto* plane = ShapeOf<scene3d::Rectangle>(part)) {
            return axis == 0 ? plane->Width() : plane->Height();
        }
    }
    return std::nullopt;
}

// The codes run through four front colours and then four back ones, in the order of the array
// below. Index 6 is past the front four, so it picks the back face, and 6 % 4 = 2 picks its
// emission colour. Adding or moving a colour code means changing the array and the split with it.
void SetColour(scene3d::Node& node, PropertyCode code, std::int32_t value) {
    const auto colour = scene3d::Colour::FromBgr(static_cast<std::uint32_t>(value), 0.0F);
    scene3d::Material& material = node.EditMaterial();
    const int index = static_cast<int>(code) - static_cast<int>(PropertyCode::FrontAmbient);
    scene3d::FaceColours& face = index < 4 ? material.front : material.back;
    scene3d::Colour* colours[] = {&face.ambient, &face.diffuse, &face.emission, &face.specular};
    *colours[index % 4] = colour;
}

void SetMotion(PartRecord& part, const std::string& text) {
    const protocol::MotionSpeeds speeds = protocol::ParseMotion(text);
    // A speed that the text does not give keeps its former value, so one request can change the
    // drift and leave the spin alone.
    auto apply = [](float& field, const std::optional<double>& value) {
        if (value) {
            field = static_cast<float>(*value);
        }
    };
    apply(part.SpinRoll, speeds.spinRoll);
    apply(part.SpinTurn, speeds.spinTurn);
    apply(part.SpinPitch, speeds.spinPitch);
    apply(part.DriftX, speeds.driftX);
    apply(part.DriftY, speeds.driftY);
    apply(part.DriftZ, speeds.driftZ);
}

// An empty std::function throws when called, so work that was not provided is skipped here.
void Call(const std::function<void(PartRecord&, const std::string&)>& work, PartRecord& part,
          const std::string& text) {
    if (work) {
        work(part, text);
    }
}

// The text properties, which need no scene object.
bool SetTextProperty(PartRecord& part, PropertyCode code, const std::string& text,
                     const PartTextureWork& textures) {
    switch (code) {
        case PropertyCode::HintText:
            part.HintText = text;
            // Called after the new text is stored, so the callback finds it in the part.
            if (textures.hintChanged) {
                textures.hintChanged(part);
            }
            return true;
        case PropertyCode::PartString:
            part.PartString = text;
            return true;
        case PropertyCode::PartNote:
            part.PartNote = text;
            return true;
        case PropertyCode::Motion:
            SetMotion(part, text);
            return true;
        case PropertyCode::TexturePicture:
            Call(textures.bindPicture, part, text);
            return true;
        case PropertyCode::TextOverlay:
            Call(textures.paintOverlay, part, text);
            return true;
        case PropertyCode::FileIcon:
            Call(textures.paintFileIcon, part, text);
            return true;
        case PropertyCode::MeshFile:
            Call(textures.loadMesh, part, text);
            return true;
        // False tells that the code is not one of the texts handled here; SetPartProperty does not
        // use the result.
        default:
            return false;
    }
}

}  // namespace

void GetPartProperty(ObjectRecord& object, protocol::BlockSpan block) {
    const protocol::PropertyRequest request = protocol::ReadPropertyRequest(block);
    PartRecord* part = RequestedPart(object, request.part);
    if (part == nullptr) {
        return;
    }
    const PropertyCode code = request.code;
    // These texts live in the part record, so they are answered before the scene object is asked
    // for.
    if (code == PropertyCode::PartString || code == PropertyCode::PartNote) {
        protocol::WritePropertyReplyText(
            block, code == PropertyCode::PartString ? part->PartString : part->PartNote);
        return;
    }
    const scene3d::Node* node = part->SceneObject;
    if (node == nullptr) {
        return;
    }
    // Stays empty when the code has no readable value for this part, such as a sphere's dimension,
    // and then no reply is written.
    std::optional<float> value;
    if (code >= PropertyCode::PositionX && code <= PropertyCode::PositionZ) {
        value = node->Position()[AxisOf(code, PropertyCode::PositionX)];
    } else if (code >= PropertyCode::Dimension1 && code <= PropertyCode::Dimension3) {
        value = DimensionOf(*part, AxisOf(code, PropertyCode::Dimension1));
    } else if (code == PropertyCode::RollAngle) {
        value = node->RollAngle();
    } else if (code == PropertyCode::TurnAngle) {
        value = node->TurnAngle();
    } else if (code == PropertyCode::PitchAngle) {
        value = node->PitchAngle();
    }
    if (value) {
        protocol::WritePropertyReply(block, *value);
    }
}

// The checks go from what needs least to what needs most: text codes, then record fields and the
// snapshot, then properties of the scene node. A new property belongs before or after the node
// test depending on whether it needs the node.
void SetPartProperty(ObjectRecord& object, protocol::BlockSpan block,
                     const PartTextureWork& textures) {
    const protocol::PropertyRequest request = protocol::ReadPropertyRequest(block);
    PartRecord* part = RequestedPart(object, request.part);
    if (part == nullptr) {
        return;
    }
    const PropertyCode code = request.code;
    // Text requests carry a string where the others carry a number, so they must branch off before
    // the value is read as a float.
    if (protocol::IsTextProperty(code)) {
        SetTextProperty(*part, code, protocol::ReadPropertySetText(block), textures);
        return;
    }
    const float v = protocol::ReadPropertyValue(block);
    // Flags and colours arrive as floats too. A float holds whole numbers up to 2^24 exactly, so a
    // 24-bit colour comes through unchanged.
    const std::int32_t n = RoundToInt(v);
    if (code == PropertyCode::Movable) {
        part->Movable = n;
        return;
    }
    if (code == PropertyCode::ButtonPart) {
        part->ButtonPart = n;
        return;
    }
    if (code == PropertyCode::ScreenSnapshot) {
        if (textures.takeScreenSnapshot) {
            textures.takeScreenSnapshot(*part);
        }
        return;
    }
    scene3d::Node* node = part->SceneObject;
    if (node == nullptr) {
        return;
    }
    if (code >= PropertyCode::PositionX && code <= PropertyCode::PositionZ) {
        // The whole vector is read, changed in one place and set again, so the other two axes keep
        // their values.
        QVector3D position = node->Position();
        position[AxisOf(code, PropertyCode::PositionX)] = v;
        node->SetPosition(position);
    } else if (code >= PropertyCode::Dimension1 && code <= PropertyCode::Dimension3) {
        SetDimension(*part, AxisOf(code, PropertyCode::Dimension1), v);
    } else if (code == PropertyCode::RollAngle) {
        node->SetRollAngle(v);
    } else if (code == PropertyCode::TurnAngle) {
        node->SetTurnAngle(v);
    } else if (code == PropertyCode::PitchAngle) {
        node->SetPitchAngle(v);
    } else if (code >= PropertyCode::ScaleX && code <= PropertyCode::ScaleZ) {
        QVector3D scale = node->Scale();
        scale[AxisOf(code, PropertyCode::ScaleX)] = v;
        node->SetScale(scale);
    } else if (code == PropertyCode::Visible) {
        // The rounded number decides: 0.4 becomes 0 and hides the part, while 1 shows it.
        node->SetVisible(n != 0);
    } else if (code >= PropertyCode::FrontAmbient && code <= PropertyCode::BackSpecular) {
        SetColour(*node, code, n);
    }
}

}  // namespace tesmo
