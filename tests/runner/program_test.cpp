// The tesob program itself, started as its own process against a fake host
// served by the test: a second start hands its thing over and ends, the host
// closes the runner, a host that stops answering ends it, and a start with no
// host to find says so.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <string>

#include "fake_host.h"
#include "platform/registry.h"
#include "runner/installed_things.h"
#include "shared/protocol/message_codes.h"
#include "tests/platform/test_support.h"

namespace tesmo::runner {
namespace {

using platform::test::ChildEnded;
using platform::test::ChildReaper;
using platform::test::ServeUntil;
using platform::test::WaitChild;
using protocol::ThingCommand;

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

    platform::test::ScratchEnvironment scratch_;
    QTemporaryDir folder_;
    std::string tesob_;
};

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

TEST_F(RunnerProgramTest, HostThatStopsAnsweringEndsTheRunner) {
    test::FakeHost host;
    const pid_t runner = Start("clockT1.gkv");
    const ChildReaper reaper(runner);
    ASSERT_TRUE(ServeUntil(
        [&] { return host.Objects.size() == 1 && !host.Objects[0].Model.empty(); }, 10000));
    // From here on the host serves nothing: its window is there, but every
    // send to it waits. The runner's probe gives up and, once the probe is
    // older than 10 s, the runner ends by itself.
    EXPECT_EQ(WaitChild(runner, 60000), 0);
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
