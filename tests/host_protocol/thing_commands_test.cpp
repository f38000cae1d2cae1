// The control window's command handlers, driven as a thing drives them: the
// thing's shared block holds the request, the notices come back through the
// table's hook.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/context/host_context.h"
#include "host/protocol/thing_commands.h"
#include "host/scene/model/scene_parts.h"
#include "platform/shared_block.h"
#include "platform/window_messages.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/copy_data.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/message_codes.h"
#include "shared/protocol/packed_param.h"

namespace tesmo {
namespace {

using protocol::HostNotice;
using protocol::ThingCommand;

// What the sendNotice hook received, in argument order. The defaulted equality lets a test compare
// the whole list at once, so an extra, missing or reordered notice fails as surely as a wrong
// value.
struct Notice {
    std::int32_t window, code, lParam;
    bool operator==(const Notice&) const = default;
};

// A model of three parts named disk, gl_hour (hung under disk) and label.
std::string ClockModel() {
    // Built from the source directory set at compile time, so the tests find the model whatever
    // directory they are started from.
    return (std::filesystem::path(TESMO_SOURCE_DIR) / "tests" / "data" / "host_protocol" /
            "clock_parts.gkv")
        .string();
}

// Wires a ThingCommands to a real object table, scene and shared blocks, with recorders in place
// of the windows, the painting and the notice delivery. A test writes its request into a block,
// calls Command or CopyData, then looks at the block, the table and the recorders.
class ThingCommandsTest : public ::testing::Test {
protected:
    ThingCommandsTest() {
        top = scene.Root().Create<scene3d::DummyCube>("DummyCube1");
        // Area 1 is the one area with a scene node; any other number gives null. The two settings
        // below make it the current area, so newly registered things hang under top.
        host.areaScenes = [this](int area) -> scene3d::Node* { return area == 1 ? top : nullptr; };
        host.objects.AreaCount = 1;
        host.objects.CurrentArea = 1;
        InstallSceneRemovalHooks(host.objects);
        host.objects.Hooks().sendNotice = [this](std::int32_t w, std::int32_t c, std::int32_t l,
                                                 const NoticeBlockWriter& writeBlock) {
            // The writer may be empty. When present it runs before the notice is recorded, so the
            // reply is already in the block by the time a test sees the notice.
            if (writeBlock) {
                writeBlock();
            }
            notices.push_back({w, c, l});
        };
        windows.setCameraTarget = [this](int, scene3d::Node* target) { cameraTarget = target; };
        windows.showShutdownDialog = [this] { ++shutdownPrompts; };
        painting.paintScriptText = [this](PartRecord& part, const std::string& text) {
            painted.push_back(part.Name + ":" + text);
        };
        // Comes last because the constructor receives windows and painting, whose callbacks are
        // filled in above.
        commands = std::make_unique<ThingCommands>(host, windows, PartTextureWork{}, painting);
    }
    // A destructor body runs before the members are destroyed, so the table is emptied while the
    // scene nodes and shared blocks it refers to still exist.
    ~ThingCommandsTest() override { host.objects.Clear(); }

    // A thing's block under a handle no other test run uses at the same time.
    std::int32_t NewThingWindow() {
        // Each process gets a range of 100 handles: process 1234567 gives 1000000 + 34567 * 100 =
        // 4456700 for its first block and 4456701 for the second. The largest possible result
        // stays far below the 32-bit limit.
        const std::int32_t handle = 1000000 + static_cast<std::int32_t>(::getpid() % 100000) * 100 +
                                    static_cast<std::int32_t>(blocks.size());
        blocks.push_back(platform::SharedBlock::Create(handle));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns the handle.
        EXPECT_NE(blocks.back(), nullptr);
        return handle;
    }
    // The index counts the calls to NewThingWindow, from zero; it is not an object number. Several
    // objects can share one block.
    protocol::BlockSpan Block(std::size_t thing = 0) {
        return protocol::BlockAt(blocks[thing]->Data());
    }
    void Command(ThingCommand code, std::int32_t lParam) {
        commands->Handle({platform::kWmUser, protocol::CodeValue(code), lParam, 0, {}});
    }
    void CopyData(protocol::CopyDataKind kind, const std::string& text) {
        // The terminating zero is added to the string itself so that size() counts it and it
        // travels with the message. The view below does not own its bytes, so this local has to
        // live until Handle returns.
        const std::string bytes = text + '\0';
        commands->Handle({platform::kWmCopyData, 0, 0, static_cast<std::uint32_t>(kind),
                          QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))});
    }
    // Registers a thing with this command line and loads this model.
    int Register(std::int32_t window, const std::string& commandLine, std::size_t thing) {
        // The text must be in the block before the command is sent, since the command itself
        // carries just the window handle. The returned count doubles as the new object's number
        // when registration succeeds, as objects are numbered from 1.
        protocol::WriteCText(Block(thing), commandLine);
        Command(ThingCommand::RegisterThing, window);
        return host.objects.ObjectCount();
    }
    void LoadModel(int object, const std::string& path, std::size_t thing) {
        // Overwrites whatever the block held, including the id that registration answered with.
        protocol::WriteCText(Block(thing), path);
        Command(ThingCommand::LoadThingModel, object);
    }

    // Declared first and therefore destroyed last, after the host, whose records point at nodes of
    // this scene.
    scene3d::Scene scene;
    scene3d::DummyCube* top = nullptr;
    HostContext host;
    ThingCommandWindows windows;
    ThingCommandPainting painting;
    std::unique_ptr<ThingCommands> commands;
    std::vector<std::unique_ptr<platform::SharedBlock>> blocks;
    std::vector<Notice> notices;
    scene3d::Node* cameraTarget = nullptr;
    std::vector<std::string> painted;
    int shutdownPrompts = 0;
};

TEST_F(ThingCommandsTest, RegistrationAddsAnObjectAndAnswersWithItsNumberAndId) {
    const std::int32_t window = NewThingWindow();
    // The id is cut out of the stored command line together with its marker, while the text on
    // both sides of it is kept: the x after the id survives.
    ASSERT_EQ(Register(window, "tesob calcT1.gkv?/#AB12x", 0), 1);
    const ObjectRecord& object = *host.objects.ObjectAt(1);
    EXPECT_EQ(object.ThingWindow, window);
    EXPECT_EQ(object.InstanceId, "AB12");
    EXPECT_EQ(object.CommandLine, "tesob calcT1.gkv x");
    // The reply uses the same block as the request, so the id has replaced the command line there.
    EXPECT_EQ(protocol::ReadCText(Block()), "AB12");
    ASSERT_NE(object.Root, nullptr);
    EXPECT_EQ(object.Root->Parent(), top);
    EXPECT_EQ(cameraTarget, object.Root);
    // Exactly one notice, sent to the registering window, with the new object's number as its last
    // value.
    EXPECT_EQ(notices, (std::vector<Notice>{{window, 1000, 1}}));
}

TEST_F(ThingCommandsTest, TwoThingsOfOneRunnerShareItsBlock) {
    const std::int32_t window = NewThingWindow();
    Register(window, "a", 0);
    // Same window and same block as the first registration. This must add a second object, not
    // replace the first.
    Register(window, "b /#K2", 0);
    ObjectRecord& first = *host.objects.ObjectAt(1);
    ObjectRecord& second = *host.objects.ObjectAt(2);
    EXPECT_EQ(second.InstanceId, "K2");
    EXPECT_EQ(first.InstanceId.size(), 10U) << "no id given: a random one";
    // Written through one object's view and read through the other's, which shows that both views
    // reach the same memory and neither is a private copy.
    first.ExchangeView[100] = 'Q';
    EXPECT_EQ(second.ExchangeView[100], 'Q');
}

TEST_F(ThingCommandsTest, AFullTableRegistersNothing) {
    // Filled directly through the table, so no windows or blocks are needed for the objects that
    // take up the room.
    for (int i = 0; i < kMaxObjects; ++i) {
        host.objects.AddObject();
    }
    Register(NewThingWindow(), "x", 0);
    EXPECT_EQ(host.objects.ObjectCount(), kMaxObjects);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ThingCommandsTest, ModelLoadingAnswersWithThePartList) {
    const std::int32_t window = NewThingWindow();
    Register(window, "x", 0);
    notices.clear();
    LoadModel(1, ClockModel(), 0);
    EXPECT_EQ(protocol::ReadCText(Block()), "|disk|gl_hour|label|");
    EXPECT_EQ(host.objects.ObjectAt(1)->PartCount, 3);
    // The area that was current at the time, which the fixture set to 1.
    EXPECT_EQ(host.objects.ObjectAt(1)->AreaIndex, 1);
    EXPECT_EQ(notices, (std::vector<Notice>{{window, 1001, 1}}));

    Register(window, "y", 0);
    notices.clear();
    // A failed load is still answered with the usual notice, so the thing is not left waiting. The
    // lone separator is the empty part list.
    LoadModel(2, ClockModel() + ".missing", 0);
    EXPECT_EQ(protocol::ReadCText(Block()), "|") << "a missing model gives an object without parts";
    EXPECT_EQ(notices, (std::vector<Notice>{{window, 1001, 2}}));

    Register(window, "z", 0);
    // This message carries no object number, as CopyData sends zero in both parameters. The model
    // lands on object 3, the one registered last.
    CopyData(protocol::CopyDataKind::ModelText, "[ob cube]\r\nOName knob\r\nName Knob\r\n");
    // The list shows the Name line's value, not that of OName.
    EXPECT_EQ(protocol::ReadCText(Block()), "|Knob|");
    EXPECT_EQ(host.objects.ObjectAt(3)->PartCount, 1);
}

TEST_F(ThingCommandsTest, PartsAreCreatedDeletedAndReparented) {
    const std::int32_t window = NewThingWindow();
    Register(window, "x", 0);
    LoadModel(1, ClockModel(), 0);
    ObjectRecord& object = *host.objects.ObjectAt(1);

    const struct {
        std::int32_t kind;
        // The part number expected in the reply. The model already holds parts 1 to 3, so the cube
        // gets 4 and the plane 5. The sphere is refused with 0 and uses up no number, which is why
        // the dummy cube gets 6 and not 7.
        std::int32_t number;
    } creations[] = {
        {PartKindCube, 4}, {PartKindPlane, 5}, {PartKindSphere, 0}, {PartKindDummyCube, 6}};
    for (const auto& c : creations) {
        protocol::WriteCreateRequest(Block(), c.kind);
        // Request and reply travel through the same block, so the request is written afresh for
        // each round.
        Command(ThingCommand::CreatePart, 1);
        EXPECT_EQ(protocol::ReadCreateReply(Block()), c.number) << c.kind;
    }
    ASSERT_EQ(object.PartCount, 6);
    EXPECT_EQ(object.Parts[4]->SceneObject->Parent(), object.Root);
    // A created part gets a generated seven-character scene name, while its Name stays empty.
    EXPECT_EQ(object.Parts[4]->SceneName.size(), 7U);
    EXPECT_TRUE(object.Parts[4]->Name.empty());

    // Part 5 (the plane) goes under part 4 (the cube), then part 4 is deleted
    // and takes the plane with it; part 6 becomes part 5.
    protocol::WriteParentPart(Block(), 4);
    // The object number goes in the high word and the part in the low word, so this is 65536 + 5 =
    // 65541. The new parent does not fit in there and comes from the block.
    Command(ThingCommand::ReparentPart, protocol::PackParam(1, 5));
    EXPECT_EQ(object.Parts[5]->SceneObject->Parent(), object.Parts[4]->SceneObject);
    // Kept by pointer because the deletion renumbers the parts; the node identifies the dummy cube
    // afterwards.
    scene3d::Node* dummy = object.Parts[6]->SceneObject;
    Command(ThingCommand::DeletePart, protocol::PackParam(1, 4));
    // Just the deleted part's record leaves the table, 6 - 1 = 5. The plane's record slides from 5
    // to 4 and stays there without a scene node, so code that walks the parts must expect a null
    // SceneObject.
    EXPECT_EQ(object.PartCount, 5);
    EXPECT_EQ(object.Parts[5]->SceneObject, dummy);
    EXPECT_EQ(object.Parts[4]->SceneObject, nullptr) << "the plane went with its parent";

    // Out of range, or a parent inside the part's own subtree: nothing changes.
    Command(ThingCommand::DeletePart, protocol::PackParam(1, 9));
    // There is no object 2, so its part 1 must not be mistaken for part 1 of object 1.
    Command(ThingCommand::DeletePart, protocol::PackParam(2, 1));
    protocol::WriteParentPart(Block(), 2);
    // Part 2 hangs under part 1, so carrying this out would close a loop in the scene tree.
    Command(ThingCommand::ReparentPart, protocol::PackParam(1, 1));  // disk under its own hand
    EXPECT_EQ(object.PartCount, 5);
    EXPECT_EQ(object.Parts[1]->SceneObject->Parent(), object.Root);
    EXPECT_EQ(object.Parts[2]->SceneObject->Parent(), object.Parts[1]->SceneObject);
}

TEST_F(ThingCommandsTest, RequestsForObjectsOutsideTheTableChangeNothing) {
    const std::int32_t window = NewThingWindow();
    Register(window, "x", 0);
    LoadModel(1, ClockModel(), 0);
    // Zero, one past the end, a negative number, and 65537, which would turn into the valid object
    // 1 if it were cut to 16 bits.
    for (std::int32_t object : {0, 2, -1, 65536 + 1}) {
        protocol::WritePropertySet(Block(), {object, 1, protocol::PropertyCode::PositionX}, 5);
        Command(ThingCommand::SetPartProperty, object);
        protocol::WritePropertyRequest(Block(), {object, 1, protocol::PropertyCode::PositionX});
        // Planted just before the command. If it is still there afterwards, the handler wrote no
        // reply at all, not even a zero.
        protocol::WritePropertyReply(Block(), -1);
        Command(ThingCommand::GetPartProperty, object);
        EXPECT_EQ(protocol::ReadPropertyValue(Block()), -1) << object;
    }
    EXPECT_EQ(host.objects.ObjectAt(1)->Parts[1]->SceneObject->Position().x(), 0);
    // The same request with a valid object does move the part, so the refusals above were caused
    // by the object number and not by a malformed request.
    protocol::WritePropertySet(Block(), {1, 1, protocol::PropertyCode::PositionX}, 5);
    Command(ThingCommand::SetPartProperty, 1);
    EXPECT_EQ(host.objects.ObjectAt(1)->Parts[1]->SceneObject->Position().x(), 5);
}

TEST_F(ThingCommandsTest, HeartbeatPaintTargetViewsAndShutdown) {
    const std::int32_t window = NewThingWindow();
    Register(window, "x", 0);
    LoadModel(1, ClockModel(), 0);
    notices.clear();

    Command(ThingCommand::Heartbeat, protocol::PackParam(1, 31999));
    Command(ThingCommand::Heartbeat, protocol::PackParam(5, 7));  // no object 5
    // The heartbeat returns its low word unchanged to the object's window; the one for object 5
    // goes unanswered.
    EXPECT_EQ(notices, (std::vector<Notice>{{window, 1022, 31999}}));

    Command(ThingCommand::SelectPaintTarget, protocol::PackParam(1, 2));
    EXPECT_EQ(commands->PaintTarget(), (ObjectAndPart{1, 2}));
    // The script message names no target. It goes to the part selected just before, part 2, which
    // is gl_hour.
    CopyData(protocol::CopyDataKind::ScriptText, "size:10,10\r\nclear\r\n");
    EXPECT_EQ(painted, (std::vector<std::string>{"gl_hour:size:10,10\r\nclear\r\n"}));

    protocol::WriteCText(Block(), "/tmp/desk.tmv");
    Command(ThingCommand::LoadViewFile, 1);
    EXPECT_EQ(commands->TakePendingView(), "/tmp/desk.tmv");
    // Taking the path also clears it, so one request opens a view once.
    EXPECT_EQ(commands->TakePendingView(), std::nullopt);

    Command(ThingCommand::ShowShutdownDialog, protocol::PackParam(1, 0));
    EXPECT_EQ(shutdownPrompts, 0) << "only with a zero high word";
    Command(ThingCommand::ShowShutdownDialog, 0);
    EXPECT_EQ(shutdownPrompts, 1);
}

// Random commands with random parameters and block contents: the handlers
// never crash and leave the table consistent.
TEST_F(ThingCommandsTest, RandomCommandsLeaveTheTableConsistent) {
    const std::int32_t window = NewThingWindow();
    Register(window, "x", 0);
    LoadModel(1, ClockModel(), 0);
    // A fixed seed, so that a failing sequence can be run again.
    std::mt19937 random(20261215);
    const std::int32_t codes[] = {1,    101,  103, 104,  105,  106,  1009, 1012, 1016, 1019, 1020,
                                  1021, 1024, 2,   1025, 1027, 1029, 1030, 1031, 1035, 7,    0};
    for (int i = 0; i < 3000; ++i) {
        for (int b = 0; b < 32; ++b) {
            // 32 writes at random places among the first 64 bytes leave some of the earlier
            // content standing, so handlers meet half-valid requests as well as noise.
            Block()[static_cast<std::size_t>(random() % 64)] = static_cast<std::uint8_t>(random());
        }
        const std::int32_t code = codes[random() % std::size(codes)];
        // Half the rounds pass a plain number from 0 to 3, the others a packed object 0 to 3 with
        // part 0 to 7. Both ranges mix existing targets with missing ones.
        std::int32_t lParam = static_cast<std::int32_t>(random() % 4);
        if (random() % 2 == 0) {
            lParam = protocol::PackParam(random() % 4, random() % 8);
        }
        if (code == 1) {
            lParam = window;  // registration of anything else would map nothing
        }
        commands->Handle({platform::kWmUser, code, lParam, 0, {}});
    }
    ObjectTable& objects = host.objects;
    ASSERT_LE(objects.ObjectCount(), kMaxObjects);
    for (int n = 1; n <= objects.ObjectCount(); ++n) {
        const ObjectRecord& o = *objects.ObjectAt(n);
        // Checked before the loop below uses the count as an index into Parts.
        ASSERT_LE(o.PartCount, kMaxParts);
        for (int p = 1; p <= o.PartCount; ++p) {
            ASSERT_NE(o.Parts[p], nullptr);
            // A part may have lost its node when its parent was deleted. Where a node remains, it
            // must still hang below its own object's root.
            if (o.Parts[p]->SceneObject != nullptr) {
                EXPECT_TRUE(o.Root->IsAncestorOf(o.Parts[p]->SceneObject)) << n << "/" << p;
            }
        }
    }
}

}  // namespace
}  // namespace tesmo
