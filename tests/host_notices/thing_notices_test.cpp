// Notices to a thing program: a thing that stops answering costs one bound and
// then nothing, until it is heard from again; notices and the thing's own
// requests crossing each other never read each other's block data.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/protocol/exchange_mapping.h"
#include "host/protocol/thing_notices.h"
#include "host/scene/table/object_table.h"
#include "platform/endpoint.h"
#include "platform/process.h"
#include "platform/window_messages.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/endpoint_names.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/message_codes.h"
#include "shared/protocol/part_list.h"

namespace tesmo {
namespace {

using Clock = std::chrono::steady_clock;
using protocol::CodeValue;
using protocol::HostNotice;
using protocol::ThingCommand;

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The host's side as far as these tests need it: the control window's
// endpoint, registration and model loading for one object, the hint texts
// the thing sets, and the real notice sender.
class NoticeHost {
public:
    NoticeHost() {
        runtime_ = folder_.path().toStdString() + "/runtime";
        ::mkdir(runtime_.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        endpoint_ =
            platform::Endpoint::Open(protocol::kHostWindowClass, protocol::kHostWindowTitle,
                                     [this](const platform::Message& m) { return Proc(m); });
    }
    ~NoticeHost() {
        if (pid_ > 0) {
            ::kill(static_cast<pid_t>(pid_), SIGCONT);
            ::kill(static_cast<pid_t>(pid_), SIGKILL);
            ::waitpid(static_cast<pid_t>(pid_), nullptr, 0);
        }
        objects.Clear();
    }

    // Starts the test thing with these options and waits until it is loaded.
    bool StartThing(const std::string& options) {
        log = folder_.path().toStdString() + "/thing.log";
        const auto pid = platform::StartProgram(
            "\"" TESMO_TEST_THING "\" --title Faulty --log \"" + log + "\" " + options,
            folder_.path().toStdString());
        if (!pid) {
            return false;
        }
        pid_ = *pid;
        for (int waited = 0; waited < 10000 && !HasLine(ReadLines(log), "ready"); waited += 10) {
            platform::ServeWhileWaiting([] { return false; }, pid_, 10);
        }
        // The faults asked for apply from now on.
        ::kill(static_cast<pid_t>(pid_), SIGUSR1);
        return HasLine(ReadLines(log), "ready");
    }

    std::int64_t Pid() const { return pid_; }
    std::int32_t Window() const { return window_; }

    // A notice with a settings path in the block, as a view save sends it.
    bool SendPath(const std::string& path) {
        ObjectRecord* object = objects.ObjectAt(1);
        return notices.Send(
            window_, CodeValue(HostNotice::SaveThingSettings), 256 + 1, [object, path] {
                protocol::WritePText(protocol::BlockAt(ExchangeBytes(*object)), path);
            });
    }

    ObjectTable objects;
    ThingNotices notices{objects};
    std::vector<std::string> hints;
    std::string log;

private:
    std::int32_t Proc(const platform::Message& m) {
        if (const auto sender = platform::CurrentRequestSender()) {
            notices.HeardFrom(*sender);
        }
        if (m.msg != platform::kWmUser) {
            return 0;
        }
        if (m.wParam == CodeValue(ThingCommand::RegisterThing)) {
            ObjectRecord* object = objects.AddObject();
            object->ThingWindow = window_ = m.lParam;
            MapExchangeBlock(*object, m.lParam);
            notices.Send(window_, CodeValue(HostNotice::ObjectAssigned), 1, [object] {
                protocol::WriteCText(protocol::BlockAt(ExchangeBytes(*object)), "ID1");
            });
        } else if (m.wParam == CodeValue(ThingCommand::LoadThingModel)) {
            ObjectRecord* object = objects.ObjectAt(1);
            notices.Send(window_, CodeValue(HostNotice::PartList), 1, [object] {
                protocol::WriteCText(protocol::BlockAt(ExchangeBytes(*object)), "|a|");
            });
        } else if (m.wParam == CodeValue(ThingCommand::SetPartProperty)) {
            if (ObjectRecord* object = objects.ObjectAt(1)) {
                hints.push_back(
                    protocol::ReadPropertySetText(protocol::BlockAt(ExchangeBytes(*object))));
            }
        }
        return 0;
    }

    QTemporaryDir folder_;
    std::string runtime_;
    std::unique_ptr<platform::Endpoint> endpoint_;
    std::int64_t pid_ = 0;
    std::int32_t window_ = 0;
};

// Milliseconds one notice took.
long long TimedNotice(NoticeHost& host, bool* delivered) {
    const Clock::time_point start = Clock::now();
    *delivered = host.notices.Send(host.Window(), CodeValue(HostNotice::PartHovered), 0x10001, {});
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(ThingNotices, AThingThatDoesNotAnswerCostsOneBoundThenNothingUntilHeardFrom) {
    const struct {
        const char* name;
        const char* options;
        bool stop;  // SIGSTOP once loaded
    } cases[] = {
        {"stopped", "", true},
        {"answering only after 5 s", "--answer-after 5000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeHost host;
        ASSERT_TRUE(host.StartThing(c.options));
        if (c.stop) {
            ::kill(static_cast<pid_t>(host.Pid()), SIGSTOP);
        }
        bool delivered = true;
        const long long first = TimedNotice(host, &delivered);
        EXPECT_FALSE(delivered);
        EXPECT_GE(first, kNoticeSilenceMs) << "the bound is waited out once";
        EXPECT_LT(first, 4 * kNoticeSilenceMs) << "and not much more";
        EXPECT_TRUE(host.notices.Unresponsive(host.Window()));

        // From now on its notices are dropped without a wait, also notices
        // that carry block data, which must not touch the block either.
        for (int i = 0; i < 20; ++i) {
            EXPECT_LT(TimedNotice(host, &delivered), kNoticeSilenceMs / 2);
            EXPECT_FALSE(delivered);
        }
        EXPECT_FALSE(host.SendPath("/not/written"));

        // A request from its process brings it back.
        host.notices.HeardFrom(host.Pid());
        EXPECT_FALSE(host.notices.Unresponsive(host.Window()));
    }
}

TEST(ThingNotices, AThingThatDiesInTheMiddleOfANoticeFailsItAtOnce) {
    NoticeHost host;
    ASSERT_TRUE(host.StartThing("--die-on-notice"));
    bool delivered = true;
    TimedNotice(host, &delivered);
    EXPECT_FALSE(delivered);
    ::waitpid(static_cast<pid_t>(host.Pid()), nullptr, 0);
    EXPECT_LT(TimedNotice(host, &delivered), kNoticeSilenceMs / 2) << "a gone thing costs nothing";
    EXPECT_FALSE(delivered);
}

// The thing sends its requests one after another from its event loop while
// the host sends notices with a path in the block as fast as it can: the two
// cross again and again. Every text each side receives must be the one the
// other side sent, in order.
TEST(ThingNotices, CrossingRequestsAndNoticesNeverReadEachOthersBlockData) {
    constexpr int kRequests = 1000;
    NoticeHost host;
    ASSERT_TRUE(host.StartThing("--cross " + std::to_string(kRequests)));
    std::vector<std::string> sent;
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(60);
    while (static_cast<int>(host.hints.size()) < kRequests && Clock::now() < giveUp) {
        const std::string path = "/settings/path-" + std::to_string(sent.size() + 1) + ".ini";
        if (host.SendPath(path)) {
            sent.push_back(path);
        }
        // Now and then a pause, so that the thing also finds the host idle.
        if (sent.size() % 7 == 0) {
            platform::ServeWhileWaiting([] { return false; }, 0, 1);
        }
    }
    ASSERT_EQ(static_cast<int>(host.hints.size()), kRequests);
    for (int i = 0; i < kRequests; ++i) {
        ASSERT_EQ(host.hints[static_cast<std::size_t>(i)], "cross " + std::to_string(i + 1))
            << "request " << i + 1 << " read a notice's bytes";
    }
    std::vector<std::string> received;
    for (const std::string& line : ReadLines(host.log)) {
        if (line.rfind("path ", 0) == 0) {
            received.push_back(line.substr(5));
        }
    }
    EXPECT_EQ(received, sent) << "a notice read a request's bytes";
    EXPECT_GT(sent.size(), 100u);
    EXPECT_FALSE(HasLine(ReadLines(host.log), "no turn"));
}

}  // namespace
}  // namespace tesmo

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
