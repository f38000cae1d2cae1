/*
 * Turns messages from things into changes to the object table and the scene. Handle splits them:
 * user messages go through the switch in HandleCommand, copy-data records through HandleCopyData,
 * and both ways of loading a model meet in FinishModel. Longer arguments and replies travel in an
 * object's exchange block, which handlers read before writing an answer over it. Some commands
 * leave state for later: the paint target decides which part a script text record paints, and a
 * view file name waits until TakePendingView is called. Window and painting work goes to the hooks
 * given at construction.
 */
#include "host/protocol/thing_commands.h"

#include <utility>

#include "host/context/host_context.h"
#include "host/protocol/exchange_mapping.h"
#include "host/scene/model/model_loader.h"
#include "host/scene/model/scene_parts.h"
#include "host/scene/table/object_table.h"
#include "platform/window_messages.h"
#include "scene3d/flat_shapes.h"
#include "scene3d/helpers.h"
#include "scene3d/material.h"
#include "scene3d/scene_error.h"
#include "scene3d/shapes.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/copy_data.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/instance_id.h"
#include "shared/protocol/message_codes.h"
#include "shared/protocol/packed_param.h"
#include "shared/protocol/part_list.h"
#include "shared/text/path_checks.h"

namespace tesmo {

namespace {

using protocol::ThingCommand;

// Being constexpr lets the results serve as case labels in HandleCommand, which switches on the
// raw integer so that an unknown number simply reaches the default branch.
constexpr std::int32_t Code(ThingCommand command) {
    return protocol::CodeValue(command);
}

// Letters of a created part's scene name.
constexpr int kCreatedNameLetters = 7;

// Makes the scene object of a part a thing creates; nullptr for other kinds.
std::unique_ptr<scene3d::Node> MakeCreatedPart(std::int32_t kind) {
    std::unique_ptr<scene3d::Node> node;
    if (kind == PartKindCube) {
        auto cube = std::make_unique<scene3d::Cube>();
        cube->SetSize(1, 1, 1);
        node = std::move(cube);
    } else if (kind == PartKindPlane) {
        auto plane = std::make_unique<scene3d::Plane>();
        plane->SetWidth(1);
        plane->SetHeight(1);
        node = std::move(plane);
    } else if (kind == PartKindDummyCube) {
        // Returns past the material step at the end, so no colour is set on a dummy cube.
        auto dummy = std::make_unique<scene3d::DummyCube>();
        dummy->SetCubeSize(1);
        return dummy;
    } else {
        // A null node makes CreatePart answer 0 and leave the object as it was.
        return nullptr;
    }
    // With all channels at 1, multiplying a texture by this colour leaves the texture's own
    // colours unchanged.
    node->EditMaterial().front.diffuse = scene3d::Colour{1, 1, 1, 1};
    return node;
}

}  // namespace

ThingCommands::ThingCommands(HostContext& host, ThingCommandWindows windows,
                             PartTextureWork textures, ThingCommandPainting painting)
    : host_(host),
      windows_(std::move(windows)),
      textures_(std::move(textures)),
      painting_(std::move(painting)) {}

// The exchange empties the optional itself, so each request is handed out once. Merely moving from
// it would leave it engaged, and HasPendingView would go on answering true.
std::optional<std::string> ThingCommands::TakePendingView() {
    return std::exchange(pendingView_, std::nullopt);
}

std::int32_t ThingCommands::Handle(const platform::Message& message) {
    if (message.msg == platform::kWmUser) {
        HandleCommand(message.wParam, message.lParam);
    } else if (message.msg == platform::kWmCopyData) {
        HandleCopyData(message);
    }
    return 0;
}

// The thing leaves its registration text in the block; it is split into an instance ID and a
// command line, and the ID goes back with the notice. If the block cannot be mapped, an empty text
// is split instead and the notice still goes out, with nothing written.
void ThingCommands::RegisterThing(std::int32_t thingWindow) {
    ObjectTable& objects = host_.objects;
    scene3d::Node* top = host_.AreaSceneTop(objects.CurrentArea);
    ObjectRecord* object = objects.AddObject();
    if (object == nullptr) {
        return;  // the table is full: no ObjectAssigned
    }
    object->ThingWindow = thingWindow;
    // Without a scene for the current area the object is still registered, but gets no root here;
    // CreatePart checks the root before it adds anything.
    if (top != nullptr) {
        object->Root = top->Create<scene3d::DummyCube>("");
        if (windows_.setCameraTarget) {
            windows_.setCameraTarget(objects.CurrentArea, object->Root);
        }
    }
    std::uint8_t* block = MapExchangeBlock(*object, thingWindow) ? ExchangeBytes(*object) : nullptr;
    const protocol::Registration registration = protocol::SplitInstanceId(
        block != nullptr ? protocol::ReadCText(protocol::BlockAt(block)) : std::string(),
        host_.random);
    object->InstanceId = registration.instanceId;
    object->CommandLine = registration.commandLine;
    // The new object is the last in the table, so the count is also its number. The ID is written
    // by the callback, as part of the notice, and not beforehand.
    objects.Notify(thingWindow, protocol::CodeValue(protocol::HostNotice::ObjectAssigned),
                   objects.ObjectCount(), [block, object] {
                       if (block != nullptr) {
                           protocol::WriteCText(protocol::BlockAt(block), object->InstanceId);
                       }
                   });
}

// At most one of path and text is used, and text wins. The model goes into newest while the part
// list goes into replyTo's block, and these can differ: with three objects and a request naming
// object 1, the path comes from block 1, the model loads into object 3, and its part names are
// written to block 1. A path that is no regular file loads nothing, yet the list, the notice and
// the count still follow.
void ThingCommands::FinishModel(ObjectRecord& newest, ObjectRecord& replyTo,
                                const std::string* path, const std::string* text) {
    ObjectTable& objects = host_.objects;
    newest.AreaIndex = objects.CurrentArea;
    // LoadModel is passed no object, so the target and its area have to be in the table before the
    // call.
    objects.LoadTarget = &newest;
    objects.LoadArea = objects.CurrentArea;
    if (text != nullptr) {
        const std::vector<std::string> lines = SplitModelText(*text);
        (void)LoadModel(host_, "", &lines);
    } else if (path != nullptr && RegularFileExists(*path)) {
        (void)LoadModel(host_, *path, nullptr);
    }
    // The load may have served messages that changed the table.
    const int newestNumber = objects.NumberOf(&newest);
    // Number 0 means the record left the table during the load, so newest must not be read after
    // this point. replyTo gets its own check below, because it may have gone while newest stayed.
    if (newestNumber == 0) {
        return;
    }
    std::vector<std::string> names;
    // Parts count from 1, so the first name in the list belongs to part 1 and the order must be
    // kept.
    for (int p = 1; p <= newest.PartCount; ++p) {
        names.push_back(newest.Parts[p]->Name);
    }
    if (objects.NumberOf(&replyTo) != 0) {
        if (std::uint8_t* block = ExchangeBytes(replyTo)) {
            protocol::WriteCText(protocol::BlockAt(block), protocol::BuildPartList(names));
        }
    }
    // Sent after the list is written, so the thing finds the names in the block when the notice
    // arrives.
    objects.Notify(newest.ThingWindow, protocol::CodeValue(protocol::HostNotice::PartList),
                   newestNumber);
    // Counts answers, not successful loads: a missing model file counts too, while an object that
    // vanished during the load does not.
    ++modelsAnswered_;
}

void ThingCommands::LoadThingModel(std::int32_t objectNumber) {
    ObjectTable& objects = host_.objects;
    ObjectRecord* named = objects.ObjectAt(objectNumber);
    ObjectRecord* newest = objects.ObjectAt(objects.ObjectCount());
    if (named == nullptr || newest == nullptr) {
        return;
    }
    std::uint8_t* block = ExchangeBytes(*named);
    // Without a block the path is empty, which names no file, so FinishModel answers with the
    // parts the object already has.
    const std::string path = block != nullptr ? protocol::ReadCText(protocol::BlockAt(block)) : "";
    FinishModel(*newest, *named, &path, nullptr);
}

void ThingCommands::LoadModelText(const std::string& text) {
    ObjectTable& objects = host_.objects;
    ObjectRecord* newest = objects.ObjectAt(objects.ObjectCount());
    if (newest == nullptr) {
        return;
    }
    // A text record carries no object number, so the newest object both receives the model and
    // gets the reply.
    FinishModel(*newest, *newest, nullptr, &text);
}

void ThingCommands::CreatePart(ObjectRecord& object) {
    std::uint8_t* block = ExchangeBytes(object);
    if (block == nullptr) {
        return;
    }
    // The request must be read first, since the reply is written to the same block.
    const std::int32_t kind = protocol::ReadCreateRequest(protocol::BlockAt(block));
    std::int32_t created = 0;
    std::unique_ptr<scene3d::Node> node = MakeCreatedPart(kind);
    scene3d::Node* top = host_.AreaSceneTop(object.AreaIndex);
    // Checked before anything is added, so a refusal leaves the object untouched and the
    // unique_ptr frees the unused node. The count test keeps AddPart from being called on a full
    // list.
    if (node != nullptr && object.Root != nullptr && object.PartCount < kMaxParts) {
        const std::string name =
            top != nullptr
                ? UniqueSceneName("", kCreatedNameLetters, *top,
                                  [this](int count) { return RandomLetters(host_.random, count); })
                : RandomLetters(host_.random, kCreatedNameLetters);
        node->SetName(name);
        // Ownership passes to the root here; the part record keeps only the plain pointer that Add
        // returns.
        scene3d::Node* added = object.Root->Add(std::move(node));
        PartRecord* part = AddPart(object);
        part->Kind = kind;
        part->SceneName = name;
        part->SceneObject = added;
        // Read after AddPart, so it is the new part's number: an object that had 2 parts answers
        // 3.
        created = object.PartCount;
    }
    // 0 tells the thing that no part was made (an unknown kind, a full list).
    protocol::WriteCreateReply(protocol::BlockAt(block), created);
}

// The part's number comes from the packed parameter, the parent's from the block. Both must belong
// to the same object and have scene objects, otherwise nothing moves.
void ThingCommands::ReparentPart(ObjectRecord& object, int partNumber) {
    PartRecord* part = PartAt(object, partNumber);
    std::uint8_t* block = ExchangeBytes(object);
    if (part == nullptr || block == nullptr || part->SceneObject == nullptr) {
        return;
    }
    const std::int32_t parentNumber = protocol::ReadParentPart(protocol::BlockAt(block));
    PartRecord* parent = PartAt(object, parentNumber);
    if (parent == nullptr || parent->SceneObject == nullptr) {
        return;
    }
    // Refused when the new parent lies in the part's own subtree.
    part->SceneObject->MoveTo(parent->SceneObject);
}

void ThingCommands::Heartbeat(std::int32_t lParam) {
    const protocol::PackedParam packed = protocol::UnpackParam(lParam);
    if (ObjectRecord* object = host_.objects.ObjectAt(packed.object)) {
        // The low word goes back unchanged, so the thing receives the same value it sent.
        host_.objects.Notify(object->ThingWindow,
                             protocol::CodeValue(protocol::HostNotice::HeartbeatEcho), packed.low);
    }
}

// lParam is looked up both ways in advance: whole as an object number, and unpacked into an object
// and a low word. Each case must use the reading its command is sent with, and either record may
// be null. For RegisterThing the parameter is a window, so neither lookup means anything there.
void ThingCommands::HandleCommand(std::int32_t code, std::int32_t lParam) {
    ObjectTable& objects = host_.objects;
    const protocol::PackedParam packed = protocol::UnpackParam(lParam);
    ObjectRecord* byNumber = objects.ObjectAt(lParam);
    ObjectRecord* byPacked = objects.ObjectAt(packed.object);
    std::uint8_t* block = byNumber != nullptr ? ExchangeBytes(*byNumber) : nullptr;

    switch (code) {
        case Code(ThingCommand::RegisterThing):
            RegisterThing(lParam);
            break;
        case Code(ThingCommand::LoadThingModel):
            LoadThingModel(lParam);
            break;
        case Code(ThingCommand::CreatePart):
            if (byNumber != nullptr) {
                CreatePart(*byNumber);
            }
            break;
        case Code(ThingCommand::GetPartProperty):
            if (block != nullptr) {
                GetPartProperty(*byNumber, protocol::BlockAt(block));
            }
            break;
        case Code(ThingCommand::SetPartProperty):
            if (block != nullptr) {
                SetPartProperty(*byNumber, protocol::BlockAt(block), textures_);
            }
            break;
        case Code(ThingCommand::DeletePart):
            if (byPacked != nullptr) {
                objects.RemovePart(*byPacked, packed.low);
            }
            break;
        case Code(ThingCommand::ReparentPart):
            if (byPacked != nullptr) {
                ReparentPart(*byPacked, packed.low);
            }
            break;
        case Code(ThingCommand::Heartbeat):
            Heartbeat(lParam);
            break;
        case Code(ThingCommand::SelectPaintTarget):
            // Numbers are kept instead of pointers, so the target may be deleted before the script
            // text arrives; HandleCopyData looks it up afresh.
            paintTarget_ = {packed.object, packed.low};
            break;
        case Code(ThingCommand::PaintScriptFile): {
            // Set even when the painting below is skipped, so later script text goes to this part.
            paintTarget_ = {packed.object, packed.low};
            std::uint8_t* packedBlock = byPacked != nullptr ? ExchangeBytes(*byPacked) : nullptr;
            if (packedBlock != nullptr && painting_.paintScriptFile) {
                const std::string request = protocol::ReadPText(protocol::BlockAt(packedBlock));
                painting_.paintScriptFile(PartAt(*byPacked, packed.low), request);
            }
            break;
        }
        case Code(ThingCommand::ResolvePictureName):
            if (block != nullptr && painting_.resolvePictureName) {
                const std::string name = protocol::ReadPText(protocol::BlockAt(block));
                const std::string file = painting_.resolvePictureName(name);
                // Cut short, the path would name another file: none is better.
                protocol::WritePText(protocol::BlockAt(block),
                                     protocol::FitsShortText(file, "tesmo: the picture file")
                                         ? file
                                         : std::string());
            }
            break;
        case Code(ThingCommand::LoadViewFile):
            if (block != nullptr) {
                // Only noted here; a second request before the first is taken replaces it.
                pendingView_ = protocol::ReadCText(protocol::BlockAt(block));
            }
            break;
        case Code(ThingCommand::SetCameraHeightLimits):
            if (block != nullptr && windows_.setCameraHeightLimits) {
                const protocol::HeightLimits limits =
                    protocol::ReadHeightLimits(protocol::BlockAt(block));
                windows_.setCameraHeightLimits(byNumber->AreaIndex, limits.minimum, limits.maximum);
            }
            break;
        case Code(ThingCommand::ShowSettingsPage):
            // Recorded before the hook runs, so SettingsOwner already names the new owner while
            // the page is being shown.
            settingsOwner_ = {packed.object, packed.low};
            if (byPacked != nullptr && windows_.showSettingsPage) {
                if (std::uint8_t* packedBlock = ExchangeBytes(*byPacked)) {
                    windows_.showSettingsPage(protocol::ReadCText(protocol::BlockAt(packedBlock)));
                }
            }
            break;
        case Code(ThingCommand::OpenCloseUpWindow):
            if (windows_.openCloseUpWindow) {
                // Called even when no object or part is found; the hook must accept null for both.
                windows_.openCloseUpWindow(
                    byPacked, byPacked != nullptr ? PartAt(*byPacked, packed.low) : nullptr);
            }
            break;
        case Code(ThingCommand::ShellOpenFile):
            if (block != nullptr && windows_.shellOpen) {
                windows_.shellOpen(protocol::ReadPText(protocol::BlockAt(block)));
            }
            break;
        case Code(ThingCommand::NewAreaWindow):
        case Code(ThingCommand::NewAreaWindowShowLast):
            if (windows_.newAreaWindow) {
                windows_.newAreaWindow(code == Code(ThingCommand::NewAreaWindowShowLast));
            }
            break;
        case Code(ThingCommand::ReloadCatalogue):
            if (windows_.reloadCatalogue) {
                windows_.reloadCatalogue();
            }
            // Comes after the reading, so the bars follow the new catalogue and not the old one.
            if (windows_.catalogueReloaded) {
                windows_.catalogueReloaded();
            }
            break;
        case Code(ThingCommand::ShowShutdownDialog):
            // Only a parameter whose object half is 0 opens the prompt.
            if (packed.object == 0 && windows_.showShutdownDialog) {
                windows_.showShutdownDialog();
            }
            break;
        default:
            break;  // not a command: ignored
    }
}

void ThingCommands::HandleCopyData(const platform::Message& message) {
    const std::string text(protocol::ReadCopyDataText(
        std::string_view(message.bytes.data(), static_cast<std::size_t>(message.bytes.size()))));
    if (message.dwData == static_cast<std::uint32_t>(protocol::CopyDataKind::ModelText)) {
        LoadModelText(text);
    } else if (message.dwData == static_cast<std::uint32_t>(protocol::CopyDataKind::ScriptText)) {
        ObjectRecord* object = host_.objects.ObjectAt(paintTarget_.object);
        PartRecord* part = object != nullptr ? PartAt(*object, paintTarget_.part) : nullptr;
        if (part != nullptr && painting_.paintScriptText) {
            painting_.paintScriptText(*part, text);
        }
    }
}

}  // namespace tesmo
