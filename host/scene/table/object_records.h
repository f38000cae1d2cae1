#pragma once
// The host's records of loaded objects and their parts. Numbers shown to other
// processes are 1-based with 0 meaning none, so both lists keep slot 0 empty
// and index their records by those numbers directly.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/scene/table/part_kind.h"

namespace tesmo::scene3d {
class Node;
class DummyCube;
}  // namespace tesmo::scene3d

namespace tesmo {

// Most objects the host holds at once.
inline constexpr int kMaxObjects = 100;
// Most parts one object holds.
inline constexpr int kMaxParts = 301;

// One part of a loaded object: a scene object plus what the host keeps about it.
struct PartRecord {
    // Plain name from the model; the part list sent to the thing is made of these.
    std::string Name;
    // Name of the scene object (model name plus load suffix), unique in the area's scene.
    std::string SceneName;
    // PartKind code of the scene object.
    std::int32_t Kind = PartKindNone;
    // SceneName (without suffix) of the part this one hangs under, or "DummyCube1".
    std::string ParentName;
    // The part's scene object; owned by the scene under the object's Root.
    scene3d::Node* SceneObject = nullptr;
    // Picture loaded as the part's texture.
    std::string TextureFile;
    // Mesh or sub-model file the part was built from.
    std::string FormFile;
    // Model flag kept as read (1 or 0); nothing depends on it.
    std::uint8_t ConstPos = 0;
    // Model group number kept as read; nothing depends on it.
    std::int32_t Group = 0;
    // Second free text a thing sets and reads.
    std::string PartNote;
    // Free text from the model, also a thing-settable property.
    std::string PartString;
    // Hint shown while the pointer rests on the part.
    std::string HintText;
    // Non-zero: dragging the part moves its object.
    std::int32_t Movable = 0;
    // Non-zero: the part acts as a button.
    std::int32_t ButtonPart = 0;
    // Spin speeds in degrees per second about the roll, turn and pitch axes.
    float SpinRoll = 0, SpinTurn = 0, SpinPitch = 0;
    // Drift speeds along x, y and z; kept, not applied.
    float DriftX = 0, DriftY = 0, DriftZ = 0;
};

// Holder of a mapped exchange block; releasing it unmaps the block. Its inner
// type belongs to whoever maps the block.
using ExchangeMappingHandle = std::shared_ptr<void>;

// One loaded object: what one thing or model file brought into an area's scene.
struct ObjectRecord {
    ObjectRecord();
    // The thing's window handle (0: none).
    std::int32_t ThingWindow = 0;
    // Keeps the thing's exchange block mapped while the record holds it.
    ExchangeMappingHandle ExchangeMapping;
    // Start of the mapped exchange block; an empty text until it is mapped.
    char* ExchangeView = nullptr;
    // Bytes writable at ExchangeView: 0 until the block is mapped, so writers
    // never write past the one-byte empty text.
    std::size_t ExchangeSize = 0;
    // The block's turn word (who writes it now), or nullptr when the block
    // has none or none is mapped.
    std::uint32_t* ExchangeTurnWord = nullptr;
    // The area window whose scene holds the object.
    std::int32_t AreaIndex = 0;
    // The object's root in its area's scene; owned by that scene.
    scene3d::DummyCube* Root = nullptr;
    // Parts 1..PartCount; slot 0 stays empty.
    std::array<std::unique_ptr<PartRecord>, kMaxParts + 1> Parts;
    // Number of parts in use, 0 to kMaxParts.
    std::int32_t PartCount = 0;
    // The command line the thing announced when it registered.
    std::string CommandLine;
    // Catalogue id the object was started from.
    std::string CatalogueId;
    // The object's instance id (10 characters "0"-"9", "A"-"Z").
    std::string InstanceId;
};

// Points a record's exchange view at the shared empty text (nothing mapped).
void PointAtEmptyExchange(ObjectRecord& object);

}  // namespace tesmo
