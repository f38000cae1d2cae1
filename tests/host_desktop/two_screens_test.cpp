// The real host program on a desktop of two screens side by side, and on one
// where the second screen is gone: a window saved on the second screen opens
// there while it is present and on the primary screen once it is not, and
// full screen fills the screen the window is on.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/endpoint.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "shared/protocol/endpoint_names.h"
#include "tests/host_desktop/virtual_display.h"
#include "tests/host_program/program_folder.h"

namespace tesmo::testing {
namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

struct ScreensCase {
    const char* name;
    int screens;
    const char* settings;  // Tesmo.ini
    XRect expected;        // the area window's frame on the X display
};

void PrintTo(const ScreensCase& c, std::ostream* out) {
    *out << c.name;
}

class TwoScreens : public ::testing::TestWithParam<ScreensCase> {
protected:
    void TearDown() override {
        if (pid_ != 0) {
            ::kill(static_cast<pid_t>(pid_), SIGKILL);
            ::waitpid(static_cast<pid_t>(pid_), nullptr, 0);
        }
    }

    tesmo::testing::ProgramFolder folder_;
    std::int64_t pid_ = 0;
};

TEST_P(TwoScreens, TheWindowOpensOnTheScreenItWasSavedOnWhileThatScreenIsThere) {
    const ScreensCase& c = GetParam();
    std::string error;
    const std::unique_ptr<VirtualDisplay> display =
        VirtualDisplay::Start(kScreenWidth, kScreenHeight, c.screens, &error);
    ASSERT_TRUE(display) << error;
    ASSERT_TRUE(folder_.Make());
    const std::string dir = folder_.Path();
    // Not a first start: the install is recorded.
    auto key = platform::RegistryKey::Open("\\Software\\Tesmo Software\\Tesmo", true);
    ASSERT_TRUE(key && key->WriteString("%PATH%", dir));
    std::ofstream(dir + "Tesmo.ini", std::ios::binary) << c.settings;

    ::setenv("DISPLAY", display->Name().c_str(), 1);
    const auto pid = platform::StartProgram("\"" + dir + "tesmo\"", dir);
    ASSERT_TRUE(pid.has_value());
    pid_ = *pid;
    // The window may be seen before its last move: the frame is awaited.
    const std::string title(protocol::kAreaWindowTitle);
    std::optional<XRect> frame;
    for (int waited = 0; waited < 20000 && frame != c.expected; waited += 50) {
        if (platform::ServeWhileWaiting([] { return false; }, pid_, 50) ==
            platform::WaitResult::ProgramEnded) {
            pid_ = 0;
            break;
        }
        if (const auto window = display->ClientTitled(title)) {
            frame = display->RootFrame(*window);
        }
    }
    ASSERT_TRUE(frame) << "the host showed no window";
    EXPECT_EQ(*frame, c.expected) << Describe(*frame) << " instead of " << Describe(c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TwoScreens,
    ::testing::Values(
        ScreensCase{"OnTheSecondScreen", 2, "COORD1=900,100,300,200\r\n", {900, 100, 300, 200}},
        ScreensCase{"SecondScreenGoneCentredOnThePrimary",
                    1,
                    "COORD1=900,100,300,200\r\n",
                    {250, 200, 300, 200}},
        ScreensCase{"AcrossBothScreensKept", 2, "COORD1=700,100,300,200\r\n", {700, 100, 300, 200}},
        ScreensCase{"FullScreenOnTheSecondScreen",
                    2,
                    "COORD1=900,100,300,200\r\nFSCR1=1\r\n",
                    {800, 0, 800, 600}},
        ScreensCase{"FullScreenOnThePrimaryScreen",
                    2,
                    "COORD1=100,100,300,200\r\nFSCR1=1\r\n",
                    {0, 0, 800, 600}}),
    [](const ::testing::TestParamInfo<ScreensCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tesmo::testing
