// The host program as a user meets it: started from its own folder, it records
// its install, consumes the fresh-install marker, and a second start hands
// over to the running instance instead of starting again.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/endpoint.h"
#include "platform/presence_lock.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/window_messages.h"
#include "shared/protocol/endpoint_names.h"
#include "tests/host_program/program_folder.h"

namespace {

using namespace tesmo;

class HostProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Make());
        programDir_ = folder_.Path();
    }

    // Starts the host; when it opens its control window (it runs, rather
    // than handing over), closes it as a thing would. True once the host has
    // ended, this process answering its endpoints meanwhile.
    bool RunHost(bool closeWhenOpen = true) {
        const auto pid = platform::StartProgram("\"" + programDir_ + "tesmo\"", programDir_);
        if (!pid) {
            return false;
        }
        // The wait answers only between requests served, so the lookup is
        // repeated every 50 ms until the control window is there.
        for (int waited = 0; closeWhenOpen && waited < 20000; waited += 50) {
            const auto control =
                platform::FindEndpoint(protocol::kHostWindowClass, protocol::kHostWindowTitle);
            if (control) {
                platform::SendMessage(*control, platform::kWmClose, 0, 0);
                break;
            }
            if (platform::ServeWhileWaiting([] { return false; }, *pid, 50) ==
                platform::WaitResult::ProgramEnded) {
                break;
            }
        }
        return platform::ServeWhileWaiting([] { return false; }, *pid, 20000) ==
               platform::WaitResult::ProgramEnded;
    }

    tesmo::testing::ProgramFolder folder_;
    std::string programDir_;
};

TEST_F(HostProgram, FirstStartRecordsTheProgramFolderAndTakesTheMarker) {
    QFile marker(QString::fromStdString(programDir_) + "code.dat");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    ASSERT_TRUE(RunHost());

    EXPECT_FALSE(marker.exists());
    const auto key = platform::RegistryKey::Open("\\Software\\Tesmo Software\\Tesmo", false);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->ReadString("%PATH%"), programDir_);
}

TEST_F(HostProgram, SecondStartBringsTheRunningInstanceForward) {
    // This process plays the running host: it holds the presence lock and
    // owns the control window and the first area window.
    auto lock = platform::PresenceLock::Acquire(protocol::kHostLockName);
    ASSERT_NE(lock, nullptr);
    std::vector<std::pair<std::string, platform::Message>> seen;
    auto record = [&seen](std::string window) {
        return [&seen, window](const platform::Message& m) {
            seen.emplace_back(window, platform::Message{m.msg, m.wParam, m.lParam, 0, {}});
            return 1;
        };
    };
    auto control = platform::Endpoint::Open(protocol::kHostWindowClass, protocol::kHostWindowTitle,
                                            record("control"));
    auto area = platform::Endpoint::Open("TForm1", "Tesmo Area", record("area"));
    ASSERT_NE(control, nullptr);
    ASSERT_NE(area, nullptr);

    ASSERT_TRUE(RunHost(false));

    const std::vector<std::tuple<std::string, std::uint32_t, std::int32_t>> expected = {
        {"control", platform::kShowNoActivate, 0},
        {"area", platform::kShowNoActivate, 0},
        {"area", platform::kSetTopMost, 1},
        {"area", platform::kSetTopMost, 0},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].first, std::get<0>(expected[i])) << "request " << i;
        EXPECT_EQ(seen[i].second.msg, std::get<1>(expected[i])) << "request " << i;
        EXPECT_EQ(seen[i].second.wParam, std::get<2>(expected[i])) << "request " << i;
    }
    // The hand-over records nothing: only a real start does.
    EXPECT_FALSE(platform::RegistryKey::Open("\\Software\\Tesmo Software\\Tesmo", false));
}

}  // namespace
