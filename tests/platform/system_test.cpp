// Tick counter, message-box seam and the first-start queries.

#include "platform/message_box.h"
#include "platform/system_info.h"
#include "platform/tick.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tesmo::platform {
namespace {

TEST(SystemTest, TickCountsMilliseconds) {
    const std::uint32_t before = TickCount();
    // Sleeping gives the difference a known lower bound: sleep_for waits at least the 50 ms asked
    // for, and may wake later.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The unsigned subtraction stays right across an overflow: from 0xFFFFFFF0 to 0x22 it gives
    // 0x32, which is 50.
    const std::uint32_t elapsed = TickCount() - before;  // wraps like the counter
    EXPECT_GE(elapsed, 50u);
    // The upper bound catches a wrong unit: a counter of microseconds would show about 50000 here.
    EXPECT_LT(elapsed, 1000u);
}

TEST(SystemTest, MessageBoxGoesToTheInstalledHandler) {
    // Without a handler: stderr and the default button of each set.
    const std::pair<MessageBoxButtons, MessageBoxAnswer> defaults[] = {
        {MessageBoxButtons::Ok, MessageBoxAnswer::Ok},
        {MessageBoxButtons::OkCancel, MessageBoxAnswer::Ok},
        {MessageBoxButtons::YesNo, MessageBoxAnswer::Yes},
        {MessageBoxButtons::YesNoCancel, MessageBoxAnswer::Yes},
        {MessageBoxButtons::RetryCancel, MessageBoxAnswer::Retry},
    };
    for (const auto& [buttons, answer] : defaults) {
        // Capture starts anew in each round, so every button set is checked against its own output
        // alone.
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShowMessageBox("File not found /x", "Error", buttons, MessageBoxIcon::Error),
                  answer);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: File not found /x\n");
    }

    std::vector<std::string> seen;
    const MessageBoxHandler previous =
        SetMessageBoxHandler([&](const std::string& text, const std::string& caption,
                                 MessageBoxButtons buttons, MessageBoxIcon icon) {
            // The record puts the caption before the text, the reverse of the parameter order,
            // then the two enums as numbers.
            seen.push_back(caption + "|" + text + "|" + std::to_string(int(buttons)) + "|" +
                           std::to_string(int(icon)));
            // Cancel is not the default for OkCancel, so getting it back proves that the handler's
            // answer was passed on.
            return MessageBoxAnswer::Cancel;
        });
    EXPECT_FALSE(previous);
    EXPECT_EQ(ShowMessageBox("Problem writing to Tesmo.ini", "Problem writing to Tesmo.ini",
                             MessageBoxButtons::OkCancel),
              MessageBoxAnswer::Cancel);
    // The 1 is OkCancel; the 0 is the icon used when the caller leaves that argument out.
    EXPECT_EQ(seen, std::vector<std::string>{
                        "Problem writing to Tesmo.ini|Problem writing to Tesmo.ini|1|0"});
    // The handler holds a reference to the local seen, so it has to be uninstalled before the test
    // returns. The call hands back the handler it replaces, hence the true result.
    EXPECT_TRUE(SetMessageBoxHandler(nullptr));
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowMessageBox("back to stderr", "Note"), MessageBoxAnswer::Ok);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Note: back to stderr\n");
}

TEST(SystemTest, NtAboveFourRuleThroughFakes) {
    EXPECT_FALSE(IsNtFamilyAboveFour());  // never on Linux
    // Both conditions must hold: the NT family and a major version strictly above 4. So {true, 4}
    // fails on the number and {false, 5} on the family.
    const struct {
        SystemVersion version;
        bool aboveFour;
    } cases[] = {
        {{true, 5}, true},   {{true, 10}, true},  {{true, 4}, false},
        {{false, 5}, false}, {{false, 4}, false},
    };
    for (const auto& c : cases) {
        SetSystemQueries({nullptr, [&] { return c.version; }});
        EXPECT_EQ(IsNtFamilyAboveFour(), c.aboveFour)
            << c.version.ntFamily << " " << c.version.major;
    }
    // Installing a set returns the one before it, here the last fake of the loop, which had only
    // its version query filled in.
    const SystemQueries fake = SetSystemQueries({[] { return false; }, nullptr});
    EXPECT_TRUE(fake.version);
    EXPECT_FALSE(IsAdministrator());
    // An empty set brings the built-in queries back, which on Linux report no NT family and major
    // version 0.
    SetSystemQueries({});
    EXPECT_FALSE(IsNtFamilyAboveFour());
    EXPECT_EQ(QuerySystemVersion().major, 0);
}

}  // namespace
}  // namespace tesmo::platform
