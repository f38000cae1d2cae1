// Starting programs without a shell, and the wait that keeps answering.

#include "platform/process.h"
#include "platform/endpoint.h"
#include "platform/window_messages.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <filesystem>

namespace tesmo::platform {
namespace {

TEST(ProcessTest, StartsInTheWorkingFolderWithoutAShell) {
    test::ScratchEnvironment env;
    const std::string work = env.Root() + "/work dir";
    std::filesystem::create_directory(work);
    // "$HOME" and ";" reach the program as text: no shell looks at them.
    const auto pid = StartProgram("touch \"made here\" $HOME;x", work);
    ASSERT_TRUE(pid);
    EXPECT_EQ(ServeWhileWaiting([] { return false; }, *pid, 5000), WaitResult::ProgramEnded);
    EXPECT_TRUE(std::filesystem::exists(work + "/made here"));
    EXPECT_TRUE(std::filesystem::exists(work + "/$HOME;x"));
}

TEST(ProcessTest, ReportsWhatCannotStart) {
    test::ScratchEnvironment env;
    struct Case {
        const char* name;
        const char* line;
        std::string dir;
    };
    const Case cases[] = {
        {"empty line", "", ""},
        {"empty program", "\"\" x", ""},
        {"no such program", "/no/such/program arg", ""},
        {"no such working folder", "true", env.Root() + "/missing"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(StartProgram(c.line, c.dir, &error), std::nullopt) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(ProcessTest, WaitEndsOnReadyProgramEndOrTimeOut) {
    test::ScratchEnvironment env;
    // The started program announces itself to this process's endpoint, as a
    // thing registers with the host; the wait serves that and is then ready.
    bool registered = false;
    const auto endpoint = Endpoint::Open("TForm4", "Tesmo", [&](const Message& m) {
        registered = registered || m.msg == kWmUser;
        return 0;
    });
    ASSERT_TRUE(endpoint);
    const std::string send = std::string(TESMO_BIN_DIR) + "/tesmo-send";
    const auto sender = StartProgram("\"" + send + "\" TForm4 Tesmo 1024 1 self", "");
    ASSERT_TRUE(sender);
    EXPECT_EQ(ServeWhileWaiting([&] { return registered; }, *sender, kStartWaitMs),
              WaitResult::Ready);

    const auto sleeper = StartProgram("sleep 10", "");
    ASSERT_TRUE(sleeper);
    EXPECT_EQ(ServeWhileWaiting([] { return false; }, *sleeper, 200), WaitResult::TimedOut);
    // The wait ended by its time, before the program did.
    EXPECT_EQ(kill(pid_t(*sleeper), 0), 0);
    kill(pid_t(*sleeper), SIGKILL);
    EXPECT_EQ(ServeWhileWaiting([] { return false; }, *sleeper, 5000), WaitResult::ProgramEnded);
}

}  // namespace
}  // namespace tesmo::platform
