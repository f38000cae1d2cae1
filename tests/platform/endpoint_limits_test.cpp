// The endpoint layer under pressure: no descriptors left, a flood of
// connections, and a peer that never answers.

#include "platform/endpoint.h"
#include "platform/endpoint_hub.h"
#include "platform/window_messages.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace tesmo::platform {
namespace {

using test::ForkChild;
using test::RawConnect;
using test::RawRead;
using test::RawReply;
using test::RawRequest;
using test::RawSeesClose;
using test::RawWrite;
using test::SocketPath;
using test::WaitChild;

constexpr std::uint32_t kPing = kWmUser;
// kPing's wParam in these tests: take every free descriptor, or just report.
constexpr std::int32_t kExhaust = 1;
constexpr std::int32_t kReport = 2;

class EndpointLimitsTest : public ::testing::Test {
protected:
    test::ScratchEnvironment env_;
};

// Sends one raw request and reads its answer; nullopt when none comes.
std::optional<std::int32_t> RawCall(int fd, std::uint32_t seq, std::uint32_t msg,
                                    std::int32_t wParam) {
    if (!RawWrite(fd, RawRequest(seq, msg, wParam, 0))) {
        return std::nullopt;
    }
    const QByteArray reply = RawRead(fd, 16);
    if (reply.size() != 16 || reply.first(12) != RawReply(seq, 0).first(12)) {
        return std::nullopt;
    }
    return std::int32_t(test::RawWord(reply, 12));
}

// A child whose endpoint answers kPing with its count of accept calls, and on
// kExhaust first lowers its descriptor limit and takes every descriptor left.
pid_t ExhaustibleChild() {
    return ForkChild([] {
        const auto endpoint = Endpoint::Open("FloodClass", "Flood", [](const Message& m) {
            if (m.msg == kPing && m.wParam == kExhaust) {
                const rlimit limit{64, 64};
                if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
                    return -1;
                }
                while (dup(0) >= 0) {
                }
            }
            return std::int32_t(detail::TheHub().acceptCalls);
        });
        if (!endpoint) {
            return 10;
        }
        ServeWhileWaiting(nullptr, 0, 20000);
        return QuitRequested() ? 0 : 11;
    });
}

TEST_F(EndpointLimitsTest, OutOfDescriptorsKeepsServingWithoutSpinning) {
    const pid_t child = ExhaustibleChild();
    const test::ChildReaper reaper(child);
    const auto handle = test::FindWithin("FloodClass", "Flood");
    ASSERT_TRUE(handle);
    const int kept = RawConnect(SocketPath(*handle));
    ASSERT_GE(kept, 0);
    ASSERT_TRUE(RawCall(kept, 1, kPing, kExhaust));

    // These wait in the listening socket's queue; every accept of them fails
    // for want of a descriptor.
    std::vector<int> waiting;
    for (int i = 0; i < 4; ++i) {
        waiting.push_back(RawConnect(SocketPath(*handle)));
        ASSERT_GE(waiting.back(), 0);
    }
    const auto first = RawCall(kept, 2, kPing, kReport);
    ASSERT_TRUE(first) << "the connection made before the shortage is still served";
    usleep(300 * 1000);
    const auto second = RawCall(kept, 3, kPing, kReport);
    ASSERT_TRUE(second);
    // Backing off, the child tries the queue a few times in 300 ms; a loop
    // that retries at once makes thousands of calls.
    EXPECT_LE(*second - *first, 10);

    EXPECT_TRUE(RawCall(kept, 4, kWmQuit, 0));
    EXPECT_EQ(WaitChild(child), 0);
    for (const int fd : waiting) {
        close(fd);
    }
    close(kept);
}

TEST_F(EndpointLimitsTest, ConnectionsBeyondTheBoundAreClosedAtOnce) {
    const pid_t child = ExhaustibleChild();
    const test::ChildReaper reaper(child);
    const auto handle = test::FindWithin("FloodClass", "Flood");  // the first connection
    ASSERT_TRUE(handle);
    std::vector<int> open;
    for (std::size_t i = 1; i < kMaxIncomingConnections; ++i) {
        open.push_back(RawConnect(SocketPath(*handle)));
        ASSERT_GE(open.back(), 0);
    }
    // The last of the bound is served; one more is closed unserved.
    ASSERT_TRUE(RawCall(open.back(), 1, kPing, kReport));
    const int extra = RawConnect(SocketPath(*handle));
    ASSERT_GE(extra, 0);
    RawWrite(extra, RawRequest(1, kPing, kReport, 0));
    EXPECT_TRUE(RawSeesClose(extra));
    close(extra);

    // A freed place is taken by the next comer.
    close(open.front());
    open.erase(open.begin());
    ASSERT_TRUE(RawCall(open.back(), 2, kPing, kReport));
    const int next = RawConnect(SocketPath(*handle));
    EXPECT_TRUE(RawCall(next, 1, kPing, kReport));
    close(next);

    EXPECT_TRUE(RawCall(open.back(), 3, kWmQuit, 0));
    EXPECT_EQ(WaitChild(child), 0);
    for (const int fd : open) {
        close(fd);
    }
}

TEST_F(EndpointLimitsTest, BoundedSendGivesUpOnASilentPeerAndDropsItsConnection) {
    // This process plays a peer that takes requests and never answers the
    // first one; the child sends.
    const Handle silent = test::UnusedHandle();
    const int listener = test::RawListen(SocketPath(silent));
    ASSERT_GE(listener, 0);
    const pid_t sender = ForkChild([silent] {
        if (SendMessageWithin(silent, kPing, 1, 0, 200) != std::nullopt) {
            return 1;
        }
        // A second send gets a connection of its own, so the first request's
        // late answer can never be taken for this one's.
        return SendMessageWithin(silent, kPing, 2, 0, 5000) == 7 ? 0 : 2;
    });
    const test::ChildReaper reaper(sender);
    const int first = test::RawAccept(listener);
    ASSERT_GE(first, 0);
    EXPECT_EQ(RawRead(first, 24).size(), 24);
    EXPECT_TRUE(RawSeesClose(first)) << "the sender drops the connection it gave up on";
    const int second = test::RawAccept(listener);
    ASSERT_GE(second, 0);
    const QByteArray request = RawRead(second, 24);
    ASSERT_EQ(request.size(), 24);
    EXPECT_TRUE(RawWrite(second, RawReply(test::RawWord(request, 8), 7)));
    EXPECT_EQ(WaitChild(sender), 0);
    close(first);
    close(second);
    close(listener);
}

// A peer that works on a request for longer than the bound but keeps asking
// this process things meanwhile is alive: a send bounded by silence waits for
// it, where a plain bound gives up. A peer that goes quiet as long is given up
// on either way.
TEST_F(EndpointLimitsTest, ASilenceBoundWaitsForAPeerThatKeepsTalking) {
    constexpr int kBoundMs = 250;
    constexpr std::int32_t kTalk = 1;   // eight requests back, 100 ms apart, then 42
    constexpr std::int32_t kQuiet = 2;  // 800 ms without a word, then 42
    const pid_t child = test::ForkChild([] {
        const auto endpoint = Endpoint::Open("BusyClass", "Busy", [](const Message& m) {
            if (m.msg == kWmQuit) {
                return 0;
            }
            for (int i = 0; i < 8; ++i) {
                ::usleep(100 * 1000);
                if (m.wParam == kTalk) {
                    SendMessage(m.lParam, kPing, 0, 0);
                }
            }
            return 42;
        });
        if (!endpoint) {
            return 10;
        }
        ServeWhileWaiting(nullptr, 0, 20000);
        return QuitRequested() ? 0 : 11;
    });
    const test::ChildReaper reaper(child);
    int served = 0;
    const auto self = Endpoint::Open("AskedClass", "Asked", [&served](const Message&) {
        ++served;
        return 0;
    });
    ASSERT_TRUE(self);
    const auto busy = test::FindWithin("BusyClass", "Busy");
    ASSERT_TRUE(busy);
    const Handle me = self->Handle();

    EXPECT_EQ(SendMessageWhileAlive(*busy, kPing, kTalk, me, kBoundMs), 42);
    EXPECT_EQ(served, 8);
    EXPECT_EQ(SendMessageWithin(*busy, kPing, kTalk, me, kBoundMs), std::nullopt)
        << "a plain bound counts from the start";
    EXPECT_EQ(SendMessageWhileAlive(*busy, kPing, kQuiet, me, kBoundMs), std::nullopt);
    // The peer is still there: it finishes what it was given (asking this
    // process, which serves it meanwhile) and ends on WM_QUIT.
    EXPECT_EQ(SendMessage(*busy, kWmQuit, 0, 0), 0);
    int code = -1;
    bool ended = false;
    EXPECT_TRUE(
        test::ServeUntil([&] { return ended = ended || test::ChildEnded(child, &code); }, 10000));
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace tesmo::platform
