// The runner watches its host's process. When that process ends, every thing
// the runner serves has its settings saved and the runner ends; while it
// lives, a host that leaves the heartbeat unanswered costs no thing.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support.h"

#include "runner/runner.h"
#include "runner/start_up.h"
#include "shared/protocol/packed_param.h"
#include "tests/platform/test_support.h"
#include "tests/runner/fake_host.h"

namespace tesmo::runner {
namespace {

using protocol::HostNotice;
using protocol::ThingCommand;
using test::FakeHost;
using test::HandOver;
using test::RunEventsUntil;

using HostProcessIdFunction = std::function<std::optional<std::int64_t>(platform::Handle)>;

class HostWatchTest : public ::testing::Test {
protected:
    // A runner bound to host. hostProcess empty: the endpoint layer's answer,
    // which for a host in this process is this process.
    std::unique_ptr<Runner> StartRunner(FakeHost& host, HostProcessIdFunction hostProcess = {}) {
        RunnerOptions options;
        options.RunnerDir = RunnerDir();
        options.TickCount = [this] { return now_; };
        options.Quit = [this] { ++quits_; };
        options.HostProcessId = std::move(hostProcess);
        auto runner = std::make_unique<Runner>(std::move(options));
        std::string error;
        if (!runner->Open(&error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        runner->BindHost(host.Handle());
        return runner;
    }

    std::string RunnerDir() const { return dir_.path().toStdString() + "/"; }
    std::optional<std::string> FileText(const std::string& name) const {
        QFile file(dir_.filePath(QString::fromStdString(name)));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return file.readAll().toStdString();
    }

    platform::test::ScratchEnvironment scratch_;
    QTemporaryDir dir_;
    std::uint32_t now_ = 1000;
    int quits_ = 0;
};

TEST_F(HostWatchTest, TheHostProcessEndingSavesEveryServedThingAndEndsTheRunner) {
    FakeHost host;
    // The host's process as the runner sees it: a child that waits to be killed.
    const pid_t hostProcess = platform::test::ForkChild([] {
        for (;;) {
            pause();
        }
        return 0;
    });
    const platform::test::ChildReaper reaper(hostProcess);
    const auto runner = StartRunner(
        host, [hostProcess](platform::Handle) { return std::optional<std::int64_t>(hostProcess); });
    ASSERT_TRUE(runner);
    ASSERT_TRUE(runner->HostWatched());

    runner->AddFirstThing("/opt/t/tesob?clockT1.gkv?/#AB12?");
    ASSERT_EQ(HandOver(*runner, "/opt/t/tesob?compT1.gkv?/#CD34?"), kHandOverAccepted);
    ASSERT_EQ(HandOver(*runner, "/opt/t/tesob?calendT1.gkv?/#EF56?"), kHandOverAccepted);
    const std::string clockValues = "f.bmp|r.bmp|255|7|";
    host.Notice(1, HostNotice::SettingsApplied, protocol::PackParam(1, 0), &clockValues);
    // The host no longer shows the calendar: there is nothing of it to keep.
    host.RemoveObject(3);
    ASSERT_FALSE(runner->Ending());
    ASSERT_TRUE(QDir(dir_.path()).isEmpty());

    ASSERT_EQ(kill(hostProcess, SIGKILL), 0);
    ASSERT_EQ(waitpid(hostProcess, nullptr, 0), hostProcess);
    EXPECT_TRUE(RunEventsUntil([this] { return quits_ > 0; }));
    EXPECT_EQ(quits_, 1);
    EXPECT_TRUE(runner->Ending());
    EXPECT_EQ(FileText("clock_AB12.ini"), "f.bmp\r\nr.bmp\r\n255\r\n7\r\n");
    EXPECT_EQ(FileText("compob_CD34.ini"), "16765606\r\nRandomize\r\n") << "the defaults";
    EXPECT_EQ(FileText("calend_EF56.ini"), std::nullopt);
}

TEST_F(HostWatchTest, AnUnansweredHeartbeatEndsTheRunnerOnlyWhereTheHostCannotBeWatched) {
    const HostProcessIdFunction unknown = [](platform::Handle) { return std::nullopt; };
    const std::vector<int> neverEnds(13, 0);
    const std::vector<int> endsAtCall11 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    const struct {
        const char* name;
        HostProcessIdFunction hostProcess;
        bool closeHost;
        std::vector<int> quitsAfterCall;
    } cases[] = {
        {"the host's process is watched and lives: the host is only slow", {}, false, neverEnds},
        {"the host's process is unknown and the host no longer echoes", unknown, false,
         endsAtCall11},
        {"the host's process is unknown and its window has gone", unknown, true, endsAtCall11},
    };
    for (const auto& c : cases) {
        FakeHost host;
        const auto runner = StartRunner(host, c.hostProcess);
        ASSERT_TRUE(runner);
        EXPECT_EQ(runner->HostWatched(), !c.hostProcess) << c.name;
        quits_ = 0;
        runner->AddFirstThing("/opt/t/tesob?clockT1.gkv?");

        runner->HeartbeatTimer();  // answered probe
        if (c.closeHost) {
            host.Close();
        } else {
            host.Echo = false;
        }
        // Calls 1-4 wait, call 5 (10 s + 2 s after) closes the answered
        // probe, call 6 sends one that is never answered, call 11 finds it
        // too old, and call 12 probes again where the runner goes on.
        std::vector<int> quitsAfterCall;
        for (int call = 1; call <= 13; ++call) {
            now_ += 2001;
            runner->HeartbeatTimer();
            quitsAfterCall.push_back(quits_);
        }
        EXPECT_EQ(quitsAfterCall, c.quitsAfterCall) << c.name;
        if (!c.closeHost) {
            EXPECT_EQ(host.RequestsOf(ThingCommand::Heartbeat).size(), 3U) << c.name;
        }
    }
}

}  // namespace
}  // namespace tesmo::runner
