// The host's answer to the commands of things, driven in process: a host with
// one area scene, a thing registered with a block of its own and a model of
// three parts loaded; then a run of messages the input makes up (commands
// with any parameter, copy-data records of any kind and content, a second
// thing registering, a thing writing anything anywhere into its block).
// After every message the table must still hold together.

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/context/host_context.h"
#include "host/protocol/thing_commands.h"
#include "host/scene/model/scene_parts.h"
#include "platform/shared_block.h"
#include "platform/window_messages.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"
#include "shared/protocol/copy_data.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/message_codes.h"
#include "shared/protocol/packed_param.h"
#include "shared/protocol/settings_page.h"

using namespace tesmo;
using protocol::ThingCommand;

namespace {

// Two shared blocks are made once per process and zeroed for each input, while the scene, host and
// command handler are built anew. Setup registers the first thing and loads its model through the
// same Handle call that the input's messages then use. Each message is made up from the next input
// bytes: a command, a copy-data record, a raw write into a block or an arbitrary message.
// CheckTable runs after each one. This table holds the commands a single byte can choose.
constexpr ThingCommand kCommands[] = {
    ThingCommand::RegisterThing,
    ThingCommand::LoadThingModel,
    ThingCommand::CreatePart,
    ThingCommand::GetPartProperty,
    ThingCommand::SetPartProperty,
    ThingCommand::DeletePart,
    ThingCommand::LoadViewFile,
    ThingCommand::ShowSettingsPage,
    ThingCommand::SetCameraHeightLimits,
    ThingCommand::OpenCloseUpWindow,
    ThingCommand::ShellOpenFile,
    ThingCommand::Heartbeat,
    ThingCommand::NewAreaWindow,
    ThingCommand::NewAreaWindowShowLast,
    ThingCommand::ReloadCatalogue,
    ThingCommand::ReparentPart,
    ThingCommand::ShowShutdownDialog,
    ThingCommand::SelectPaintTarget,
    ThingCommand::PaintScriptFile,
    ThingCommand::ResolvePictureName,
};

// Three sections give the three parts the setup check counts. The second one's ParName is the
// first one's name, so the parts are linked and not just a flat list.
constexpr const char* kModel =
    "[ob cylinder]\r\nOName disk\r\nName disk\r\n[ob cube]\r\nOName hour\r\nName gl_hour\r\n"
    "ParName disk\r\n[ob plane]\r\nOName label\r\nName label\r\n";

// The things' blocks, under handles of this process that no test uses.
std::array<std::unique_ptr<platform::SharedBlock>, 2> gBlocks;

// Steps of 4 per process id leave room for the thing numbers 0 to 2 used here without touching the
// next id's handles. Process 1234 gets 2000000000 - 4936 = 1999995064 for thing 0 and 1999995063
// for thing 1.
platform::Handle BlockHandle(std::size_t thing) {
    return 2000000000 - static_cast<platform::Handle>(::getpid() % 100000) * 4 -
           static_cast<platform::Handle>(thing);
}

// One byte picks the form of the parameter, so most values point at or near real objects, parts
// and blocks instead of being refused at once. Numbers run from 0 to 3, which takes in 0 and
// numbers past the last object. Once the input has run out, the result is 0.
std::int32_t MakeParameter(fuzz::FuzzInput& input) {
    switch (input.Pick(4)) {
        case 0:
            return static_cast<std::int32_t>(input.Pick(4));  // an object number
        case 1:
            return protocol::PackParam(input.Pick(4), input.Pick(8));  // object and part
        case 2:
            return BlockHandle(input.Pick(2));
        default:
            return input.Int32();
    }
}

// Checks each count before looping up to it, so a count out of range stops the run here and not
// through a read outside the arrays. Objects and parts both count from 1.
void CheckTable(ObjectTable& objects) {
    fuzz::Require(objects.ObjectCount() >= 0 && objects.ObjectCount() <= kMaxObjects,
                  "the object count stays within the table");
    for (int n = 1; n <= objects.ObjectCount(); ++n) {
        ObjectRecord* object = objects.ObjectAt(n);
        fuzz::Require(object != nullptr, "every counted object has a record");
        fuzz::Require(object->PartCount >= 0 && object->PartCount <= kMaxParts,
                      "the part count stays within the table");
        for (int p = 1; p <= object->PartCount; ++p) {
            fuzz::Require(object->Parts[p] != nullptr, "every counted part has a record");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGuiApplication();
    std::filesystem::current_path(fuzz::ScratchFolder());
    for (std::size_t thing = 0; thing < gBlocks.size(); ++thing) {
        std::string error;
        gBlocks[thing] = platform::SharedBlock::Create(BlockHandle(thing), &error);
        // Every run writes through both block pointers without a test for null, so a failed
        // creation has to stop here.
        fuzz::Require(gBlocks[thing] != nullptr, "the things' blocks are made");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Bytes left by an earlier input would make a result depend on the inputs run before it.
    for (auto& block : gBlocks) {
        std::memset(block->Data(), 0, platform::SharedBlock::kSize);
    }
    scene3d::Scene scene;
    scene3d::DummyCube* top = scene.Root().Create<scene3d::DummyCube>("DummyCube1");
    HostContext host;
    host.random = RandomSource(1);
    host.areaScenes = [top](int area) -> scene3d::Node* { return area == 1 ? top : nullptr; };
    host.objects.AreaCount = 1;
    host.objects.CurrentArea = 1;
    InstallSceneRemovalHooks(host.objects);
    // No notice is sent, but its block writer still runs, so the code that fills a thing's block
    // is exercised. The writer can be empty, and calling an empty std::function throws.
    host.objects.Hooks().sendNotice = [](std::int32_t, std::int32_t, std::int32_t,
                                         const NoticeBlockWriter& writeBlock) {
        if (writeBlock) {
            writeBlock();
        }
    };

    ThingCommandWindows windows;
    windows.setCameraTarget = [](int, scene3d::Node*) {};
    windows.setCameraHeightLimits = [](int, float, float) {};
    // Reading the name touches the part's memory, so the record handed over has to be a live one.
    windows.openCloseUpWindow = [](ObjectRecord*, PartRecord* part) {
        if (part != nullptr) {
            (void)part->Name.size();
        }
    };
    windows.showSettingsPage = [](const std::string& page) {
        (void)protocol::ParseSettingsPage(page);
    };
    windows.shellOpen = [](const std::string&) {};
    PartTextureWork textures;
    textures.hintChanged = [](PartRecord&) {};
    ThingCommandPainting painting;
    painting.paintScriptText = [](PartRecord&, const std::string&) {};
    painting.paintScriptFile = [](PartRecord*, const std::string&) {};
    // Answers without looking for a file: "sky" becomes "sky.bmp".
    painting.resolvePictureName = [](const std::string& name) { return name + ".bmp"; };
    ThingCommands commands(host, windows, textures, painting);

    auto command = [&](std::int32_t code, std::int32_t lParam) {
        commands.Handle({platform::kWmUser, code, lParam, 0, {}});
    };
    // The message only views these bytes, which the caller's string keeps alive until Handle
    // returns.
    auto copyData = [&](std::uint32_t kind, const std::string& bytes) {
        commands.Handle({platform::kWmCopyData, 0, 0, kind,
                         QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))});
    };

    // The order matters: the thing's text has to be in its block before the command that passes
    // the block's handle, and the model comes after the thing is registered.
    protocol::WriteCText(protocol::BlockAt(gBlocks[0]->Data()), "tesob clockT1.gkv?/#AB12");
    command(protocol::CodeValue(ThingCommand::RegisterThing), BlockHandle(0));
    copyData(static_cast<std::uint32_t>(protocol::CopyDataKind::ModelText),
             std::string(kModel) + '\0');
    fuzz::Require(host.objects.ObjectCount() == 1 && host.objects.ObjectAt(1)->PartCount == 3,
                  "the thing's model is loaded");

    fuzz::FuzzInput input(data, size);
    // Each pass takes at least one byte, so a short input ends the loop early; the cap of 64
    // bounds the time a long one takes.
    for (int message = 0; message < 64 && !input.Empty(); ++message) {
        switch (input.Pick(4)) {
            case 0: {
                const std::uint8_t pick = input.Byte();
                // A byte from 0 to 19 picks one of the 20 listed commands; from 20 up, the code is
                // any 32-bit number.
                const std::int32_t code = pick < std::size(kCommands)
                                              ? protocol::CodeValue(kCommands[pick])
                                              : input.Int32();
                std::int32_t parameter = MakeParameter(input);
                // Tests the code and not the pick, so an arbitrary number that happens to equal
                // RegisterThing is handled alike.
                if (code == protocol::CodeValue(ThingCommand::RegisterThing)) {
                    // A thing registers under its own window: one of the two
                    // blocks, or a window with no block (never another
                    // program's).
                    parameter = BlockHandle(input.Pick(3));
                }
                command(code, parameter);
                break;
            }
            case 1: {
                // Half the picks keep to the small kinds 0 to 3, the other half take any number.
                const std::uint32_t kind = input.Pick(2) == 0
                                               ? static_cast<std::uint32_t>(input.Pick(4))
                                               : static_cast<std::uint32_t>(input.Int32());
                copyData(kind, input.Text(4096));
                break;
            }
            case 2: {
                std::uint8_t* block = gBlocks[input.Pick(2)]->Data();
                // Two bytes reach 65535 at most; the remainder keeps the start inside the block.
                const std::size_t offset =
                    (std::size_t{input.Byte()} | std::size_t{input.Byte()} << 8) %
                    platform::SharedBlock::kSize;
                const std::string bytes = input.Text(255);
                // Cut at the block's end: 255 bytes at 10 before the end copy only 10.
                std::memcpy(block + offset, bytes.data(),
                            std::min(bytes.size(), platform::SharedBlock::kSize - offset));
                break;
            }
            default:
                // Any message number at all, not just the two used above. The braces take the
                // three numbers from the input in the order written.
                commands.Handle({static_cast<std::uint32_t>(input.Int32()),
                                 input.Int32(),
                                 input.Int32(),
                                 0,
                                 {}});
                break;
        }
        // Checked after each message, so a failure points to the one just handled.
        CheckTable(host.objects);
        (void)commands.TakePendingView();
    }
    host.objects.Clear();
    return 0;
}
