// The tesob program itself, started as its own process against a fake host
// served by the test: a second start hands its thing over and ends, or serves
// the thing itself when the running runner is ending; the host closes the
// runner; a host that stalls costs nothing, a host whose process dies and a
// termination signal end the runner with the things' settings saved; and a
// start with no host to find says so.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "platform/endpoint.h"
#include "platform/presence_lock.h"
#include "platform/registry.h"
#include "platform/shared_block.h"
#include "platform/window_messages.h"
#include "runner/installed_things.h"
#include "runner/start_up.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/endpoint_names.h"
#include "shared/protocol/message_codes.h"
#include "shared/protocol/packed_param.h"
#include "tests/platform/test_support.h"

namespace tesmo::runner {
namespace {

using platform::ServeWhileWaiting;
using platform::test::ChildEnded;
using platform::test::ChildReaper;
using platform::test::ServeUntil;
using platform::test::WaitChild;
using protocol::HostNotice;
using protocol::ThingCommand;

// The clock's settings as the tests apply them, and the file they make.
const std::string kClockValues = "f.bmp|r.bmp|255|7|";
const std::string kClockFile = "f.bmp\r\nr.bmp\r\n255\r\n7\r\n";

// One byte from fd within timeoutMs; nullopt when none came.
std::optional<char> ReadByteWithin(int fd, int timeoutMs) {
    pollfd ready{fd, POLLIN, 0};
    char byte = 0;
    if (poll(&ready, 1, timeoutMs) != 1 || read(fd, &byte, 1) != 1) {
        return std::nullopt;
    }
    return byte;
}

class RunnerProgramTest : public ::testing::Test {
protected:
    RunnerProgramTest() {
        // A program folder of its own, so that nothing lands next to the build.
        tesob_ = folder_.filePath("tesob").toStdString();
        QFile::copy(TESMO_BIN_DIR "/tesob", QString::fromStdString(tesob_));
        QFile::setPermissions(QString::fromStdString(tesob_),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Starts tesob with one argument; its error output goes to errorFile.
    pid_t Start(const std::string& argument, const std::string& errorFile = "/dev/null") {
        const std::string program = tesob_;
        return platform::test::ForkChild([program, argument, errorFile] {
            const int fd = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                ::dup2(fd, STDERR_FILENO);
            }
            ::execl(program.c_str(), program.c_str(), argument.c_str(),
                    static_cast<char*>(nullptr));
            return 127;
        });
    }

    // The text of a file in the program folder; nullopt when there is none.
    std::optional<std::string> FileText(const std::string& name) const {
        QFile file(folder_.filePath(QString::fromStdString(name)));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return file.readAll().toStdString();
    }

    platform::test::ScratchEnvironment scratch_;
    QTemporaryDir folder_;
    std::string tesob_;
};

// True once the host has loaded a model for each of count objects.
bool ModelsLoaded(const test::FakeHost& host, std::size_t count) {
    if (host.Objects.size() < count) {
        return false;
    }
    for (const test::HostObject& object : host.Objects) {
        if (object.Model.empty()) {
            return false;
        }
    }
    return true;
}

TEST_F(RunnerProgramTest, SecondStartHandsItsThingOverAndEnds) {
    test::FakeHost host;
    const pid_t first = Start("clockT1.gkv");
    const ChildReaper firstReaper(first);
    ASSERT_TRUE(ServeUntil(
        [&] { return host.Objects.size() == 1 && !host.Objects[0].Model.empty(); }, 10000));
    EXPECT_EQ(host.Objects[0].Model, "clockT1.gkv");

    const pid_t second = Start("compT1.gkv");
    const ChildReaper secondReaper(second);
    bool secondEnded = false;
    int secondCode = -1;
    ASSERT_TRUE(ServeUntil(
        [&] {
            secondEnded = secondEnded || ChildEnded(second, &secondCode);
            return secondEnded && host.Objects.size() == 2 && !host.Objects[1].Model.empty();
        },
        10000));
    EXPECT_EQ(secondCode, 0);
    EXPECT_EQ(host.Objects[1].Model, "compT1.gkv");
    EXPECT_EQ(host.Objects[1].Runner, host.Objects[0].Runner) << "served by the first runner";
    EXPECT_EQ(host.Objects[1].CommandLine, tesob_ + " compT1.gkv ");

    host.CloseRunner(1);
    bool firstEnded = false;
    int firstCode = -1;
    // Asked more than once after the end: a child is reaped only once.
    EXPECT_TRUE(ServeUntil([&] { return firstEnded = firstEnded || ChildEnded(first, &firstCode); },
                           10000));
    EXPECT_EQ(firstCode, 0);
}

TEST_F(RunnerProgramTest, AHandOverTheEndingRunnerRefusesIsServedByTheSecondStart) {
    // This process plays the runner that is ending: it holds the runner's
    // presence lock and window, and refuses every thing handed to it.
    const struct {
        const char* name;
        bool endingRunnerGoes;
    } cases[] = {
        {"the ending runner goes: the second start serves its thing", true},
        {"the ending runner never goes: the second start gives up", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeHost host;
        auto lock = platform::PresenceLock::Acquire(protocol::kRunnerLockName);
        ASSERT_TRUE(lock);
        std::vector<std::string> handedOver;
        std::unique_ptr<platform::SharedBlock> block;
        auto ending = platform::Endpoint::Open(
            protocol::kRunnerWindowClass, protocol::kRunnerWindowTitle,
            [&](const platform::Message& message) {
                if (message.msg == platform::kWmUser &&
                    message.wParam ==
                        protocol::CodeValue(protocol::RunnerCommand::ForwardCommandLine)) {
                    handedOver.push_back(
                        protocol::ReadForwardedCommandLine(protocol::BlockAt(block->Data())));
                }
                return kHandOverRefused;
            });
        ASSERT_TRUE(ending);
        const platform::Handle endingWindow = ending->Handle();
        block = platform::SharedBlock::Create(endingWindow);
        ASSERT_TRUE(block);

        const pid_t second = Start("calendT1.gkv");
        const ChildReaper reaper(second);
        ASSERT_TRUE(ServeUntil([&] { return !handedOver.empty(); }, 15000));
        EXPECT_EQ(handedOver[0], tesob_ + "?calendT1.gkv?");
        bool ended = false;
        int code = -1;
        if (c.endingRunnerGoes) {
            ending.reset();
            block.reset();
            lock.reset();
            ASSERT_TRUE(ServeUntil([&] { return ModelsLoaded(host, 1); }, 15000));
            EXPECT_EQ(host.Objects[0].Model, "calendT1.gkv");
            EXPECT_NE(host.Objects[0].Runner, endingWindow);
            EXPECT_EQ(handedOver.size(), 1U);
            host.CloseRunner(1);
        }
        // Done with its thing, or given up after a few tries, each refused
        // and followed by a bounded wait for the lock.
        EXPECT_TRUE(ServeUntil([&] { return ended = ended || ChildEnded(second, &code); }, 60000));
        EXPECT_EQ(code, 0);
        if (!c.endingRunnerGoes) {
            EXPECT_TRUE(host.Objects.empty()) << "no runner of its own while the lock is held";
            EXPECT_GE(handedOver.size(), 2U) << "the hand-over is tried again";
        }
    }
}

TEST_F(RunnerProgramTest, AStalledHostCostsTheRunnerNoThing) {
    test::FakeHost host;
    // The first heartbeat finds the host serving nothing for longer than the
    // runner waits for an answer, and it never echoes.
    host.StalledHeartbeats = 1;
    host.StallMs = platform::kBoundedSendMs + 500;
    const pid_t runner = Start("clockT1.gkv");
    const ChildReaper reaper(runner);
    ASSERT_TRUE(ServeUntil([&] { return ModelsLoaded(host, 1); }, 10000));

    // The next probe leaves once the stalled one has outlived its 10 s; a
    // runner that took the stall for a dead host would have ended instead.
    bool ended = false;
    int code = -1;
    ASSERT_TRUE(ServeUntil(
        [&] {
            ended = ended || ChildEnded(runner, &code);
            return ended || host.RequestsOf(ThingCommand::Heartbeat).size() >= 2;
        },
        40000));
    ASSERT_FALSE(ended) << "exit code " << code;
    const std::string empty;
    host.Notice(1, HostNotice::SettingsRequested, protocol::PackParam(1, 0), &empty);
    EXPECT_EQ(host.RequestsOf(ThingCommand::ShowSettingsPage).size(), 1U) << "still served";

    host.CloseRunner(1);
    EXPECT_TRUE(ServeUntil([&] { return ended = ended || ChildEnded(runner, &code); }, 10000));
    EXPECT_EQ(code, 0);
}

TEST_F(RunnerProgramTest, AHostWhoseProcessDiesLeavesTheSettingsSavedAndTheRunnerEnded) {
    int toTest[2];
    ASSERT_EQ(pipe(toTest), 0);
    // The host in a process of its own, so that it can be killed outright.
    const pid_t hostProcess = platform::test::ForkChild([&toTest] {
        close(toTest[0]);
        test::FakeHost host;
        host.AssignedId = "KL12";
        (void)!write(toTest[1], "h", 1);
        if (!ServeUntil([&] { return ModelsLoaded(host, 1); }, 10000)) {
            return 1;
        }
        host.Notice(1, HostNotice::SettingsApplied, protocol::PackParam(1, 0), &kClockValues);
        (void)!write(toTest[1], "r", 1);
        ServeWhileWaiting([] { return false; }, 0, 60000);
        return 0;
    });
    close(toTest[1]);
    const ChildReaper hostReaper(hostProcess);
    ASSERT_EQ(ReadByteWithin(toTest[0], 10000), 'h');
    const pid_t runner = Start("clockT1.gkv");
    const ChildReaper runnerReaper(runner);
    ASSERT_EQ(ReadByteWithin(toTest[0], 15000), 'r');
    close(toTest[0]);
    EXPECT_EQ(FileText("clock_KL12.ini"), std::nullopt);

    ASSERT_EQ(kill(hostProcess, SIGKILL), 0);
    ASSERT_EQ(waitpid(hostProcess, nullptr, 0), hostProcess);
    // Well within the 12 s before even a first heartbeat could tell.
    EXPECT_EQ(WaitChild(runner, 8000), 0);
    EXPECT_EQ(FileText("clock_KL12.ini"), kClockFile);
}

TEST_F(RunnerProgramTest, TerminationSignalSavesTheSettingsAndEndsTheRunner) {
    test::FakeHost host;
    host.AssignedId = "TM34";
    const pid_t runner = Start("clockT1.gkv");
    const ChildReaper reaper(runner);
    ASSERT_TRUE(ServeUntil([&] { return ModelsLoaded(host, 1); }, 10000));
    host.Notice(1, HostNotice::SettingsApplied, protocol::PackParam(1, 0), &kClockValues);
    ASSERT_EQ(kill(runner, SIGTERM), 0);
    bool ended = false;
    int code = -1;
    EXPECT_TRUE(ServeUntil([&] { return ended = ended || ChildEnded(runner, &code); }, 10000));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(FileText("clock_TM34.ini"), kClockFile);
}

TEST_F(RunnerProgramTest, NoHostToFindOrStartSaysTesmoIsNotInstalled) {
    const struct {
        const char* name;
        const char* recordedFolder;
    } cases[] = {
        {"no install folder recorded", nullptr},
        {"the recorded folder has no host program", "/nonexistent/tesmo/"},
    };
    for (const auto& c : cases) {
        if (c.recordedFolder) {
            auto key = platform::RegistryKey::Open(kInstallKeyPath, true);
            ASSERT_TRUE(key && key->WriteString(kInstallFolderValue, c.recordedFolder));
        }
        const std::string errors = folder_.filePath("errors.txt").toStdString();
        const pid_t runner = Start("clockT1.gkv", errors);
        EXPECT_EQ(WaitChild(runner, 20000), 1) << c.name;
        QFile file(QString::fromStdString(errors));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_NE(file.readAll().toStdString().find("Tesmo not installed"), std::string::npos)
            << c.name;
    }
}

}  // namespace
}  // namespace tesmo::runner
