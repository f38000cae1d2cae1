// The runner against a fake host served in the test process: registration
// and model loading, the slots, renumbering after a removal, settings
// requests and files, the heartbeat, the ways the runner ends and the
// hand-overs it refuses once it is ending. (What runs from the event loop,
// the watch on the host's process among it, is tested in runner_events.)

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fake_host.h"
#include "platform/window_messages.h"
#include "runner/kind_things.h"
#include "runner/runner.h"
#include "runner/start_up.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/packed_param.h"
#include "tests/platform/test_support.h"

namespace tesmo::runner {
namespace {

using protocol::HostNotice;
using protocol::ThingCommand;
using test::FakeHost;

// A thing that writes down what reaches it, with its kind's settings.
class RecordingThing : public ClockThingBase {
public:
    // The log is held by reference and has to outlive the thing. The id numbers the things in the
    // order they were made, and unlike the object number it never changes.
    RecordingThing(ThingKind kind, std::vector<std::string>& log, int id)
        : ClockThingBase("/opt/t/"), kind_(kind), log_(log), id_(id) {}
    ThingKind Kind() const override { return kind_; }
    void Assigned(ThingLink& link) override { Note("assigned " + std::to_string(link.Object())); }
    // Hands the list to the base class first, so the clock's own handling of it still runs under
    // the recording.
    void PartListArrived(ThingLink& link, std::string_view list) override {
        ClockThingBase::PartListArrived(link, list);
        Note("parts " + std::string(list));
    }
    // Notes the part from the notice and the object number from the link, so a line such as "3:
    // pressed 3 as 2" shows that thing 3 now goes by number 2.
    void PartPressed(ThingLink& link, std::int32_t part) override {
        Note("pressed " + std::to_string(part) + " as " + std::to_string(link.Object()));
    }
    void KeyTyped(ThingLink&, std::int32_t character) override {
        Note("key " + std::to_string(character));
    }
    void Tick(ThingLink&, std::uint32_t) override { Note("tick"); }
    void Removed() override { Note("removed"); }

private:
    void Note(const std::string& text) { log_.push_back(std::to_string(id_) + ": " + text); }
    ThingKind kind_;
    std::vector<std::string>& log_;
    int id_;
};

class RunnerTest : public ::testing::Test {
protected:
    // Sets up a runner whose clock, quit request and things are under the test's control. The
    // window is opened before the host is bound, and no thing is added yet, so a test can still
    // change now_, recordThings_ or the host's settings first.
    RunnerTest() {
        RunnerOptions options;
        options.RunnerDir = dir_.path().toStdString() + "/";
        options.MakeThing = [this](ThingKind kind, const OffloadWork&) -> std::unique_ptr<Thing> {
            // Looked up for each thing as it is made, so a test has to clear recordThings_ before
            // it adds the things it wants to be real.
            if (!recordThings_) {
                return MakeKindThing(kind, RunnerDir());
            }
            return std::make_unique<RecordingThing>(kind, log_, ++made_);
        };
        options.TickCount = [this] { return now_; };
        // Only counts, so the runner object lives on after it asks to quit and a test can go on
        // sending to it.
        options.Quit = [this] { ++quits_; };
        // The host is this very process: there is no end of it to watch.
        options.HostProcessId = [](platform::Handle) { return std::nullopt; };
        runner_ = std::make_unique<Runner>(std::move(options));
        std::string error;
        if (!runner_->Open(&error)) {
            throw std::runtime_error(error);
        }
        runner_->BindHost(host_.Handle());
    }

    std::string RunnerDir() const { return dir_.path().toStdString() + "/"; }

    // What a second runner does: the command text into the block, then code 2.
    void HandOver(const std::string& commandText) {
        // Opens the block that belongs to the runner's window, as another process would, instead
        // of reaching into the runner.
        const auto block = platform::SharedBlock::Open(runner_->Window());
        ASSERT_TRUE(block);
        protocol::WriteForwardedCommandLine(protocol::BlockAt(block->Data()), commandText);
        // The answer is dropped here; ARunnerThatIsEndingRefusesHandOvers checks it.
        platform::SendMessage(runner_->Window(), platform::kWmUser,
                              protocol::CodeValue(protocol::RunnerCommand::ForwardCommandLine), 0);
    }

    // The order of these members matters. scratch_ comes first, so it is there before host_ opens
    // its endpoint and goes last. runner_ comes at the end, so it is destroyed while the host, the
    // log and the counters its callbacks use still exist.
    platform::test::ScratchEnvironment scratch_;
    QTemporaryDir dir_;
    FakeHost host_;
    std::vector<std::string> log_;
    int made_ = 0;
    // False: the runner's own things of each kind instead of recording ones.
    bool recordThings_ = true;
    std::uint32_t now_ = 1000;
    int quits_ = 0;
    std::unique_ptr<Runner> runner_;
};

// Follows one command line all the way through: the question marks that separate its parts reach
// the host as spaces, the host answers with a number and an id, and the runner then asks for the
// model. The x after AB12 is still in the text the host gets but not in the id.
TEST_F(RunnerTest, RegistersTheThingAndHasItsModelLoaded) {
    runner_->AddFirstThing("/opt/t/tesob?clockT1.gkv?/#AB12x?");

    const auto registrations = host_.RequestsOf(ThingCommand::RegisterThing);
    ASSERT_EQ(registrations.size(), 1U);
    EXPECT_EQ(registrations[0].LParam, runner_->Window());
    EXPECT_EQ(registrations[0].Text, "/opt/t/tesob clockT1.gkv /#AB12x ");
    ASSERT_EQ(host_.Objects.size(), 1U);
    EXPECT_EQ(host_.Objects[0].Runner, runner_->Window());
    EXPECT_EQ(host_.Objects[0].Model, "clockT1.gkv");

    ASSERT_EQ(runner_->SlotCount(), 1);
    EXPECT_EQ(runner_->LiveCount(), 1);
    const ThingSlot& slot = runner_->Slot(1);
    EXPECT_EQ(slot.Kind, ThingKind::Clock);
    EXPECT_EQ(slot.Object, 1);
    EXPECT_EQ(slot.InstanceId, "AB12");
    EXPECT_EQ(slot.StartTick, 1000U);
    EXPECT_EQ(log_, (std::vector<std::string>{"1: assigned 1", "1: parts |disk|digit|obod|"}));
}

// Tells the two ways in apart by the picture names asked of the host. The first thing reads
// clock_AB12.ini and resolves its two pictures, the frame from the second line before the face. A
// handed-over thing with the very same id resolves none.
TEST_F(RunnerTest, FirstThingReadsItsSettingsFileOthersWaitForTheHost) {
    QFile file(QString::fromStdString(RunnerDir() + "clock_AB12.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("face.bmp\r\nframe.bmp\r\n255\r\n0\r\n");
    file.close();
    runner_->AddFirstThing("/opt/t/tesob?clockT1.gkv?/#AB12?");
    const auto resolved = host_.RequestsOf(ThingCommand::ResolvePictureName);
    ASSERT_EQ(resolved.size(), 2U);
    EXPECT_EQ(resolved[0].Text, "frame.bmp");

    // Handed over with the same id: no settings until the host asks.
    host_.Requests.clear();
    HandOver("/opt/t/tesob?clockT1.gkv?/#AB12?");
    EXPECT_EQ(runner_->Slot(2).InstanceId, "AB12");
    EXPECT_TRUE(host_.RequestsOf(ThingCommand::ResolvePictureName).empty());
}

TEST_F(RunnerTest, HandedOverCommandLineBecomesTheNextThing) {
    runner_->AddFirstThing("/opt/t/tesob?clockT1.gkv?");
    HandOver("/opt/t/tesob?compT1.gkv?");

    ASSERT_EQ(runner_->SlotCount(), 2);
    EXPECT_EQ(runner_->LiveCount(), 2);
    EXPECT_EQ(runner_->Slot(2).Kind, ThingKind::Computer);
    EXPECT_EQ(runner_->Slot(2).Object, 2);
    ASSERT_EQ(host_.Objects.size(), 2U);
    EXPECT_EQ(host_.Objects[1].Model, "compT1.gkv");
    EXPECT_EQ(host_.Objects[1].Runner, host_.Objects[0].Runner) << "one runner window for both";
}

// The runner has 50 slots but the host's table takes 100 objects, so thing 51 gets object number
// 51 while it sits in slot 50. Slot and object numbers part ways here.
TEST_F(RunnerTest, TheFiftyFirstThingReplacesSlotFifty) {
    for (int i = 1; i <= 50; ++i) {
        runner_->AddThing("/opt/t/tesob?clockT1.gkv?");
    }
    const std::string fiftiethId = runner_->Slot(50).InstanceId;
    runner_->AddThing("/opt/t/tesob?calendT1.gkv?");

    EXPECT_EQ(runner_->SlotCount(), 50);
    const ThingSlot& last = runner_->Slot(50);
    EXPECT_EQ(last.Kind, ThingKind::Calendar);
    EXPECT_EQ(last.Object, 51);
    // Index 50 is object 51, the one just registered.
    EXPECT_EQ(last.InstanceId, host_.Objects[50].InstanceId);
    EXPECT_NE(last.InstanceId, fiftiethId) << "the new thing must not write the old one's file";
    EXPECT_EQ(runner_->SlotOfObject(50), 0) << "the replaced object reaches no thing";
    EXPECT_EQ(runner_->SlotOfObject(51), 50);

    log_.clear();
    // The host still has object 50 in its table, so it can send this press; with no slot holding
    // that number, nothing may be logged for it.
    host_.Notice(50, HostNotice::PartPressed, protocol::PackParam(50, 1));
    host_.Notice(51, HostNotice::PartPressed, protocol::PackParam(51, 1));
    EXPECT_EQ(log_, (std::vector<std::string>{"51: pressed 1 as 51"}));
}

// With a capacity of 0 the first registration already finds the table full. No number comes back,
// so the slot keeps object 0, and the runner must not ask for a model without one.
TEST_F(RunnerTest, AFullHostTableLeavesTheThingUnregisteredAndUnloaded) {
    host_.Capacity = 0;
    runner_->AddThing("/opt/t/tesob?clockT1.gkv?");
    EXPECT_EQ(runner_->Slot(1).Object, 0);
    EXPECT_TRUE(host_.RequestsOf(ThingCommand::LoadThingModel).empty());
}

// Slots stay where they are while object numbers close up. Removing object 2 of 3 empties slot 2
// and gives slot 3 the number 2; removing object 1 then gives it the number 1. Only the removal of
// the last thing asks for the quit.
TEST_F(RunnerTest, RemovalRenumbersTheLaterThingsAndTheLastRemovalEnds) {
    runner_->AddFirstThing("/opt/t/tesob?clockT1.gkv?");
    HandOver("/opt/t/tesob?clockT1.gkv?");
    HandOver("/opt/t/tesob?clockT1.gkv?");
    ASSERT_EQ(runner_->LiveCount(), 3);
    log_.clear();
    host_.RemoveObject(2);
    EXPECT_EQ(log_, (std::vector<std::string>{"2: removed", "3: assigned 2"}));
    EXPECT_EQ(runner_->Slot(1).Object, 1);
    EXPECT_EQ(runner_->Slot(2).Object, 0);
    EXPECT_EQ(runner_->Slot(3).Object, 2);

    log_.clear();
    // Object 2 now means the thing in slot 3. The key is logged as the character's number, and '7'
    // is 55.
    host_.Notice(2, HostNotice::PartPressed, protocol::PackParam(2, 3));
    host_.Notice(1, HostNotice::KeyTyped, protocol::PackParam(1, '7'));
    EXPECT_EQ(log_, (std::vector<std::string>{"3: pressed 3 as 2", "1: key 55"}));

    host_.RemoveObject(1);
    EXPECT_EQ(runner_->Slot(3).Object, 1);
    EXPECT_EQ(quits_, 0);
    host_.RemoveObject(1);
    EXPECT_EQ(runner_->LiveCount(), 0);
    EXPECT_EQ(quits_, 1);
    // Sent straight to the window, because the host's table is empty by now and Notice would throw
    // on looking up object 1.
    platform::SendMessage(runner_->Window(), platform::kWmUser,
                          protocol::CodeValue(HostNotice::ObjectRemoved), 1);
    EXPECT_EQ(runner_->LiveCount(), 0);
    EXPECT_EQ(quits_, 2) << "code 6 at a count of 0 asks for the quit once more";
}

TEST_F(RunnerTest, RemovingAnotherProgramsObjectRenumbersOnlyLaterThings) {
    // Object 1 belongs to some other program: the host only renumbers ours.
    host_.Objects.push_back({host_.Handle(), "OTHER", "", ""});
    runner_->AddFirstThing("/opt/t/tesob?clockT1.gkv?");
    runner_->AddThing("/opt/t/tesob?compT1.gkv?");
    ASSERT_EQ(runner_->Slot(1).Object, 2);
    ASSERT_EQ(runner_->Slot(2).Object, 3);
    // Erased by hand, not through RemoveObject, which would send ObjectRemoved to the entry's
    // runner, here the host's own window.
    host_.Objects.erase(host_.Objects.begin());
    // The numbers go out in ascending order, as the host does it: 1 goes to the thing that had 2,
    // then 2 to the one that had 3. The message carries only the new number, so the runner has to
    // work out which thing is meant.
    for (int object = 1; object <= 2; ++object) {
        platform::SendMessage(runner_->Window(), platform::kWmUser,
                              protocol::CodeValue(HostNotice::ObjectAssigned), object);
    }
    EXPECT_EQ(runner_->Slot(1).Object, 1);
    EXPECT_EQ(runner_->Slot(2).Object, 2);
    // The count expected is 1 although two things are served: the second came through AddThing
    // itself. HandedOverCommandLineBecomesTheNextThing expects 2 after a hand-over.
    EXPECT_EQ(runner_->LiveCount(), 1) << "nothing of ours was removed";
    EXPECT_EQ(quits_, 0);
}

// The low half of the parameter, 3 for the clock and 0 for the desktop, has to come back unchanged
// with the page. Real things are needed here, as the page texts are their own.
TEST_F(RunnerTest, SettingsPageAnswersWithTheRequestsParameter) {
    recordThings_ = false;
    runner_->AddFirstThing("/opt/t/tesob?clockT1.gkv?");
    runner_->AddThing("/opt/t/tesob?desktop?");
    const std::string empty;
    host_.Notice(1, HostNotice::SettingsRequested, protocol::PackParam(1, 3), &empty);
    host_.Notice(2, HostNotice::SettingsRequested, protocol::PackParam(2, 0), &empty);
    const auto pages = host_.RequestsOf(ThingCommand::ShowSettingsPage);
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_EQ(pages[0].LParam, protocol::PackParam(1, 3));
    EXPECT_EQ(pages[0].Text,
              "Clock Settings|Face Picture|Randomize|5|Frame Picture|Randomize|5|Frame "
              "Color|15454652|8|Backgr Color|16765606|8");
    EXPECT_EQ(pages[1].LParam, protocol::PackParam(2, 0));
    EXPECT_EQ(pages[1].Text, "") << "the desktop has no settings";

    // Three values for four settings: the last one, the background color, must keep its earlier
    // 16765606.
    const std::string values = "f.bmp|r.bmp|255|";
    host_.Notice(1, HostNotice::SettingsApplied, protocol::PackParam(1, 3), &values);
    host_.Notice(1, HostNotice::SettingsRequested, protocol::PackParam(1, 3), &empty);
    EXPECT_EQ(host_.RequestsOf(ThingCommand::ShowSettingsPage).back().Text,
              "Clock Settings|Face Picture|f.bmp|5|Frame Picture|r.bmp|5|Frame "
              "Color|255|8|Backgr Color|16765606|8");
}

// Applied settings are saved when the host asks. A bare object number means the thing's own file,
// named by kind and id; SettingsParam with true means the path is in the block.
TEST_F(RunnerTest, SettingsGoToTheThingsOwnFileOrTheOneTheHostNames) {
    runner_->AddFirstThing("/opt/t/tesob?clockT1.gkv?/#ID1?");
    const std::string values = "f.bmp|r.bmp|255|7|";
    host_.Notice(1, HostNotice::SettingsApplied, protocol::PackParam(1, 0), &values);

    host_.Notice(1, HostNotice::SaveThingSettings, 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(RunnerDir() + "clock_ID1.ini")));

    // A name with shell characters is only ever a file name.
    const QString odd = dir_.filePath("views/$(touch pwned); x.ini");
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("views")));
    // The path is written by hand because it is length-prefixed text, while Notice writes
    // NUL-terminated text.
    const auto block = platform::SharedBlock::Open(runner_->Window());
    protocol::WritePText(protocol::BlockAt(block->Data()), odd.toStdString());
    platform::SendMessage(runner_->Window(), platform::kWmUser,
                          protocol::CodeValue(HostNotice::SaveThingSettings),
                          protocol::SettingsParam(1, true));
    QFile saved(odd);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Each value ends with a bar in the block and with CR LF in the file, so "f.bmp|r.bmp|255|7|"
    // becomes four lines.
    EXPECT_EQ(saved.readAll().toStdString(), "f.bmp\r\nr.bmp\r\n255\r\n7\r\n");
    EXPECT_FALSE(QFile::exists(dir_.filePath("views/pwned")));
    EXPECT_FALSE(QFile::exists("pwned"));

    // Loading the other file back through the 256 form.
    QFile other(dir_.filePath("other.ini"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("a.bmp\r\nb.bmp\r\n1\r\n2\r\n");
    other.close();
    protocol::WritePText(protocol::BlockAt(block->Data()), other.fileName().toStdString());
    platform::SendMessage(runner_->Window(), platform::kWmUser,
                          protocol::CodeValue(HostNotice::LoadThingSettings),
                          protocol::SettingsParam(1, true));
    const std::string empty;
    // Asking for the page shows what the thing holds now: the values from other.ini must have
    // replaced all four applied before.
    host_.Notice(1, HostNotice::SettingsRequested, protocol::PackParam(1, 0), &empty);
    EXPECT_EQ(host_.RequestsOf(ThingCommand::ShowSettingsPage).back().Text,
              "Clock Settings|Face Picture|a.bmp|5|Frame Picture|b.bmp|5|Frame "
              "Color|1|8|Backgr Color|2|8");
}

TEST_F(RunnerTest, AnInstanceIdThatIsNoPlainNameNamesNoFile) {
    // The host's own rule gives letters and digits only; anything else could
    // make the settings file reach into other folders.
    QTemporaryDir outside;
    // The folder has to exist for the path to resolve: clock_x/.. is the runner's folder again,
    // and the next .. is the folder above it, where the other temporary folder lies too.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("clock_x"));
    // "<runner dir>/clock_x/../../<outside>/stolen.ini" is a file in outside.
    host_.AssignedId = "x/../../" + QFileInfo(outside.path()).fileName().toStdString() + "/stolen";
    runner_->AddFirstThing("/opt/t/tesob?clockT1.gkv?");
    // The id is dropped as a whole, not cut down to its harmless part, and with an empty id the
    // save request below must write no file at all.
    EXPECT_EQ(runner_->Slot(1).InstanceId, "");
    EXPECT_EQ(runner_->Slot(1).Object, 1) << "the thing itself is served";
    host_.Notice(1, HostNotice::SaveThingSettings, 1);
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    // Counts files only, so the clock_x folder made above does not matter.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(RunnerTest, HeartbeatKeepsGoingWhileTheHostEchoes) {
    runner_->AddFirstThing("/opt/t/tesob?clockT1.gkv?");
    // Timers fire a little late, as real ones do.
    for (int call = 0; call < 30; ++call) {
        runner_->HeartbeatTimer();
        now_ += 2001;
    }
    // A probe every sixth call: open, four waits, closed, and the next probe.
    const auto probes = host_.RequestsOf(ThingCommand::Heartbeat);
    EXPECT_EQ(probes.size(), 5U);
    for (const auto& probe : probes) {
        EXPECT_EQ(protocol::ParamObject(probe.LParam), 1);
        EXPECT_LE(protocol::ParamLow(probe.LParam), 31999);
    }
    EXPECT_EQ(quits_, 0);
}

TEST_F(RunnerTest, HeartbeatCountsAWrappedTickCounterRight) {
    // This start is 4096 ms before the 32-bit counter wraps. After 8000 ms it reads 3904, and only
    // an unsigned difference still gives 8000; a plain comparison of the two readings would go
    // wrong.
    now_ = 0xFFFFF000U;
    runner_->AddFirstThing("/opt/t/tesob?clockT1.gkv?");
    host_.Echo = false;
    // Sends the probe that stays without an echo; the later calls only measure its age.
    runner_->HeartbeatTimer();
    now_ += 8000;  // wraps
    runner_->HeartbeatTimer();
    EXPECT_EQ(quits_, 0) << "8 s after the probe";
    // Brings the age to 10001 ms, just past the limit of 10 s.
    now_ += 2001;
    runner_->HeartbeatTimer();
    EXPECT_EQ(quits_, 1) << "just over 10 s after the probe";
}

TEST_F(RunnerTest, TheHostsCloseEndsTheRunner) {
    runner_->AddFirstThing("/opt/t/tesob?clockT1.gkv?");
    host_.CloseRunner(1);
    EXPECT_EQ(quits_, 1);
}

TEST_F(RunnerTest, ARunnerThatIsEndingRefusesHandOvers) {
    // A thing taken on now would go down with the runner; refused, it is
    // served by the program that handed it over.
    const struct {
        const char* name;
        std::function<void(FakeHost&, Runner&)> end;
        std::int32_t answer;
        std::size_t objects;
    } cases[] = {
        {"still serving", [](FakeHost&, Runner&) {}, kHandOverAccepted, 2},
        {"closed by the host", [](FakeHost& host, Runner&) { host.CloseRunner(1); },
         kHandOverRefused, 1},
        {"its last thing removed", [](FakeHost& host, Runner&) { host.RemoveObject(1); },
         kHandOverRefused, 0},
        {"told to terminate", [](FakeHost&, Runner& runner) { runner.SaveSettingsAndEnd(); },
         kHandOverRefused, 1},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh host and runner, since ending one cannot be undone. The fixture's
        // own pair stays open beside them, so everything here goes by window handle.
        FakeHost host;
        RunnerOptions options;
        options.RunnerDir = RunnerDir();
        // Does nothing, so the window still answers after the runner has asked to end, which is
        // the moment under test.
        options.Quit = [] {};
        options.HostProcessId = [](platform::Handle) { return std::nullopt; };
        Runner runner(std::move(options));
        std::string error;
        ASSERT_TRUE(runner.Open(&error)) << error;
        runner.BindHost(host.Handle());
        runner.AddFirstThing("/opt/t/tesob?clockT1.gkv?");
        c.end(host, runner);

        const auto block = platform::SharedBlock::Open(runner.Window());
        ASSERT_TRUE(block);
        protocol::WriteForwardedCommandLine(protocol::BlockAt(block->Data()),
                                            "/opt/t/tesob?compT1.gkv?");
        EXPECT_EQ(platform::SendMessage(
                      runner.Window(), platform::kWmUser,
                      protocol::CodeValue(protocol::RunnerCommand::ForwardCommandLine), 0),
                  c.answer)
            << c.name;
        // A closed or terminated runner leaves its object in the host's table, so 1 remains; only
        // the removal case empties it.
        EXPECT_EQ(host.Objects.size(), c.objects) << c.name;
        // A refused thing must not have been registered first, or the host would keep an object
        // that no runner serves. Requests are kept after a removal, so the first registration
        // counts in every case.
        EXPECT_EQ(host.RequestsOf(ThingCommand::RegisterThing).size(),
                  c.answer == kHandOverAccepted ? 2U : 1U)
            << c.name;
    }
}

TEST_F(RunnerTest, TickReachesEveryRegisteredThingInSlotOrder) {
    runner_->AddFirstThing("/opt/t/tesob?clockT1.gkv?");
    runner_->AddThing("/opt/t/tesob?compT1.gkv?");
    // Drops the lines from registration and model loading, so only the ticks are compared.
    log_.clear();
    runner_->TickTimer();
    EXPECT_EQ(log_, (std::vector<std::string>{"1: tick", "2: tick"}));
}

}  // namespace
}  // namespace tesmo::runner
