// The computer's slow calls run off the runner's thread: measuring the clock
// rate while its model is set up, and moving the CD tray. The runner answers
// the host meanwhile, and the outcome reaches the thing under the object
// number it has by then.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support.h"

#include "runner/find_part.h"
#include "runner/kind_things.h"
#include "runner/runner.h"
#include "runner/start_up.h"
#include "runner/things/computer_thing.h"
#include "shared/protocol/packed_param.h"
#include "shared/protocol/property_codes.h"
#include "tests/platform/test_support.h"
#include "tests/runner/fake_host.h"

namespace tesmo::runner {
namespace {

using protocol::HostNotice;
using protocol::PropertyCode;
using protocol::ThingCommand;
using test::FakeHost;
using test::HandOver;
using test::HostRequest;
using test::RunEventsUntil;

// What happened, in order, on whichever thread.
class EventLog {
public:
    void Add(const std::string& event) {
        const std::lock_guard<std::mutex> held(lock_);
        events_.push_back(event);
    }
    std::vector<std::string> Events() const {
        const std::lock_guard<std::mutex> held(lock_);
        return events_;
    }
    bool Has(const std::string& event) const {
        const auto all = Events();
        return std::find(all.begin(), all.end(), event) != all.end();
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> events_;
};

// Where a worker waits until the test lets it on. The wait is bounded, so
// that work done on the wrong thread shows as events out of order, not as a
// test that hangs.
class Gate {
public:
    void Open() {
        const std::lock_guard<std::mutex> held(lock_);
        open_ = true;
        opened_.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> held(lock_);
        opened_.wait_for(held, std::chrono::seconds(5), [this] { return open_; });
    }

private:
    std::mutex lock_;
    std::condition_variable opened_;
    bool open_ = false;
};

const char* const kComputerParts =
    "|box|power|dpad|door|cdface|mhz|cpu|disk|kmonit|pmonit3|pmonit1|disp|din2|pdin2|pmonit2|"
    "pdin1|din1|keyb|mouse|rkeyb|pkeyb|padmn|padmv|kdin2|kdin1|kbox|";

std::int32_t ComputerPart(std::string_view name) {
    return FindPart(kComputerParts, name);
}

// A runner whose computer things measure and move through gates, against a
// fake host whose models are all the computer's.
class ComputerRig {
public:
    explicit ComputerRig(const std::string& runnerDir) {
        host.PartList = kComputerParts;
        services.ProcessorVendor = [] { return std::optional<std::string>("GenuineIntel"); };
        // The workers may outlive a failed test's rig: they hold on to what
        // they use.
        services.ProcessorClockMhz = [log = log, gate = clockGate] {
            gate->Wait();
            log->Add("measured");
            return std::int64_t{2400};
        };
        services.MoveCdTray = [log = log, gate = trayGate](platform::CdTrayMove move) {
            gate->Wait();
            log->Add(move == platform::CdTrayMove::Open ? "tray opened" : "tray closed");
            return true;
        };
        RunnerOptions options;
        options.RunnerDir = runnerDir;
        options.MakeThing = [this, runnerDir](
                                ThingKind kind,
                                const OffloadWork& offload) -> std::unique_ptr<Thing> {
            if (kind != ThingKind::Computer) {
                return MakeKindThing(kind, runnerDir);
            }
            ThingServices forThing = services;
            forThing.Offload = offload;
            return std::make_unique<ComputerThing>(runnerDir, forThing);
        };
        options.Quit = [] {};
        options.HostProcessId = [](platform::Handle) { return std::nullopt; };
        runner = std::make_unique<Runner>(std::move(options));
        std::string error;
        if (!runner->Open(&error)) {
            throw std::runtime_error(error);
        }
        runner->BindHost(host.Handle());
    }

    // The requests that set property code on a part of the computer.
    std::vector<HostRequest> PropertySets(std::string_view part, PropertyCode code) const {
        std::vector<HostRequest> found;
        for (const HostRequest& request : host.RequestsOf(ThingCommand::SetPartProperty)) {
            if (request.Part == ComputerPart(part) &&
                request.Property == static_cast<std::int32_t>(code)) {
                found.push_back(request);
            }
        }
        return found;
    }

    FakeHost host;
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    std::shared_ptr<Gate> clockGate = std::make_shared<Gate>();
    std::shared_ptr<Gate> trayGate = std::make_shared<Gate>();
    ThingServices services;
    std::unique_ptr<Runner> runner;
};

class OffloadTest : public ::testing::Test {
protected:
    std::string RunnerDir() const { return dir_.path().toStdString() + "/"; }

    platform::test::ScratchEnvironment scratch_;
    QTemporaryDir dir_;
};

TEST_F(OffloadTest, ClockRateLabelFollowsTheSetUpUnderTheNumberTheComputerHasThen) {
    const struct {
        const char* name;
        std::function<void(FakeHost&)> meanwhile;
        // The computer's object number when the label comes; 0: no label.
        std::int32_t labelledObject;
    } cases[] = {
        {"nothing changes meanwhile", [](FakeHost&) {}, 2},
        {"the object before it is removed", [](FakeHost& host) { host.RemoveObject(1); }, 1},
        {"the computer itself is removed", [](FakeHost& host) { host.RemoveObject(2); }, 0},
    };
    const std::string label = " 2400 MHz|>fn:Arial|fs:21|x:90|y:21|fc:65280|bc:3618615|bd:0|bt:z";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComputerRig rig(RunnerDir());
        rig.runner->AddFirstThing("/opt/t/tesob?calendT1.gkv?");
        ASSERT_EQ(HandOver(*rig.runner, "/opt/t/tesob?compT1.gkv?"), kHandOverAccepted);
        rig.log->Add("set-up returned");
        // The rest of the set-up went out without waiting for the rate.
        EXPECT_EQ(rig.PropertySets("disk", PropertyCode::TextOverlay).size(), 1U);
        EXPECT_TRUE(rig.PropertySets("mhz", PropertyCode::TextOverlay).empty());

        c.meanwhile(rig.host);
        ASSERT_FALSE(rig.runner->Ending());
        rig.clockGate->Open();
        if (c.labelledObject != 0) {
            ASSERT_TRUE(RunEventsUntil(
                [&] { return !rig.PropertySets("mhz", PropertyCode::TextOverlay).empty(); }));
            const auto labels = rig.PropertySets("mhz", PropertyCode::TextOverlay);
            ASSERT_EQ(labels.size(), 1U);
            EXPECT_EQ(labels[0].LParam, c.labelledObject);
            EXPECT_EQ(labels[0].Text, label);
        } else {
            ASSERT_TRUE(RunEventsUntil([&] { return rig.log->Has("measured"); }));
            // The reply follows the measurement at once; give it the time to
            // arrive and be dropped.
            RunEventsUntil([] { return false; }, 200);
            EXPECT_TRUE(rig.PropertySets("mhz", PropertyCode::TextOverlay).empty());
        }
        EXPECT_EQ(rig.log->Events(), (std::vector<std::string>{"set-up returned", "measured"}));
    }
}

TEST_F(OffloadTest, TheTrayMovesWhileTheRunnerAnswersAndClicksMeanwhileAreIgnored) {
    ComputerRig rig(RunnerDir());
    rig.clockGate->Open();
    rig.runner->AddFirstThing("/opt/t/tesob?compT1.gkv?");
    const std::int32_t door =
        protocol::PackParam(1, static_cast<std::uint32_t>(ComputerPart("door")));
    rig.host.Notice(1, HostNotice::PartPressed, door);
    rig.log->Add("press answered");
    rig.host.Notice(1, HostNotice::PartPressed, door);
    rig.log->Add("press answered");
    EXPECT_TRUE(rig.PropertySets("dpad", PropertyCode::PositionX).empty());

    rig.trayGate->Open();
    ASSERT_TRUE(
        RunEventsUntil([&] { return !rig.PropertySets("dpad", PropertyCode::PositionX).empty(); }));
    const auto moves = rig.PropertySets("dpad", PropertyCode::PositionX);
    ASSERT_EQ(moves.size(), 1U);
    EXPECT_EQ(moves[0].Text, std::to_string(2.0F)) << "the resting place (0) and the travel";
    std::vector<std::string> events = rig.log->Events();
    events.erase(std::remove(events.begin(), events.end(), "measured"), events.end());
    EXPECT_EQ(events,
              (std::vector<std::string>{"press answered", "press answered", "tray opened"}));
}

}  // namespace
}  // namespace tesmo::runner
