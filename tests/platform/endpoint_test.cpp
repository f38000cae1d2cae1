// The endpoint layer between real processes: nested sends in both directions,
// dead peers, hostile peers and the event-loop side of serving.

#include "platform/endpoint.h"
#include "platform/runtime_dir.h"
#include "platform/window_messages.h"
#include "platform/wire.h"
#include "tests/platform/test_support.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

namespace tesmo::platform {
namespace {

using test::ChildEnded;
using test::FindWithin;
using test::ForkChild;
using test::ServeUntil;
using test::WaitChild;

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kPing = kWmUser;

// A child that opens (class, title) with proc, which also learns the child's
// own handle, and serves until it is sent WM_QUIT; its exit code is then 0.
pid_t ServingChild(const std::string& className, const std::string& title,
                   std::function<std::int32_t(const Message&, Handle self)> proc) {
    return ForkChild([=] {
        Handle self = 0;
        const auto endpoint =
            Endpoint::Open(className, title, [&](const Message& m) { return proc(m, self); });
        if (!endpoint) {
            return 10;
        }
        self = endpoint->Handle();
        ServeWhileWaiting(nullptr, 0, 20000);
        return QuitRequested() ? 0 : 11;
    });
}

class EndpointTest : public ::testing::Test {
protected:
    test::ScratchEnvironment env_;
};

// Each side answers kPing n by sending kPing n-1 to the other side (the sender
// names itself in lParam) and adding one to the answer, so a send of n nests
// n levels deep, alternating between the processes.
std::int32_t PingPong(const Message& m, Handle self, std::vector<int>* seen) {
    if (m.msg != kPing) {
        return -1;
    }
    if (seen) {
        seen->push_back(m.wParam);
    }
    if (m.wParam == 0) {
        return 1;
    }
    const auto answer = SendMessage(m.lParam, kPing, m.wParam - 1, self);
    return answer ? *answer + 1 : -100;
}

TEST_F(EndpointTest, NestedSendsCrossBothWaysAndUnwindInOrder) {
    const pid_t child = ServingChild("PeerClass", "Peer", [](const Message& m, Handle self) {
        return PingPong(m, self, nullptr);
    });
    std::vector<int> seen;
    Handle self = 0;
    const auto endpoint = Endpoint::Open(
        "HostClass", "Host", [&](const Message& m) { return PingPong(m, self, &seen); });
    ASSERT_TRUE(endpoint);
    self = endpoint->Handle();
    const auto peer = FindWithin("PeerClass", "Peer");
    ASSERT_TRUE(peer);

    // 7 levels: the peer serves 7, 5, 3, 1; this process serves 6, 4, 2, 0
    // inside its own wait, innermost last.
    EXPECT_EQ(SendMessage(*peer, kPing, 7, self), std::optional<std::int32_t>(8));
    EXPECT_EQ(seen, (std::vector<int>{6, 4, 2, 0}));

    // The connection stays usable after deep nesting.
    EXPECT_EQ(SendMessage(*peer, kPing, 0, self), std::optional<std::int32_t>(1));
    EXPECT_EQ(SendMessage(*peer, kWmQuit, 0, 0), std::optional<std::int32_t>(-1));
    EXPECT_EQ(WaitChild(child), 0);
}

// Kind, size and a checksum of a copy-data record folded into one number.
std::int32_t Fold(std::uint32_t kind, QByteArrayView bytes) {
    std::uint32_t sum = 0;
    for (const char c : bytes) {
        sum = sum * 31 + static_cast<unsigned char>(c);
    }
    return std::int32_t((kind << 28) ^ std::uint32_t(bytes.size()) ^ (sum << 4));
}

TEST_F(EndpointTest, CopyDataCarriesKindAndBytes) {
    const pid_t child = ServingChild("DataClass", "Data", [](const Message& m, Handle) {
        return m.msg == kWmCopyData ? Fold(m.dwData, m.bytes) : -1;
    });
    const auto peer = FindWithin("DataClass", "Data");
    ASSERT_TRUE(peer);
    struct Case {
        const char* name;
        std::uint32_t kind;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty record", 2, QByteArray()},
        {"text with its NUL", 3, QByteArray("line 1\r\nline 2\r\n", 17)},
        {"larger than a socket buffer", 2, QByteArray(3 * 1024 * 1024, 'x')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendCopyData(*peer, 5, c.kind, c.bytes), Fold(c.kind, c.bytes)) << c.name;
    }
    // Too large for one frame: refused here, and the connection lives on.
    const QByteArray tooLarge(qsizetype(kMaxCopyDataBytes + 1), 'y');
    EXPECT_EQ(SendCopyData(*peer, 5, 2, tooLarge), std::nullopt);
    EXPECT_EQ(SendCopyData(*peer, 5, 3, "ok"), Fold(3, "ok"));
    SendMessage(*peer, kWmQuit, 0, 0);
    EXPECT_EQ(WaitChild(child), 0);
}

TEST_F(EndpointTest, LargeSendsCrossingEachOtherBothComplete) {
    // Both processes start a 3 MiB send to the other at the same moment; each
    // write fills the socket long before the frame is out, so each side has
    // to keep reading while it writes.
    const QByteArray big(3 * 1024 * 1024, 'z');
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = ServingChild("CrossClass", "Cross", [&](const Message& m, Handle) {
        if (m.msg != kPing) {
            return m.msg == kWmCopyData ? std::int32_t(m.bytes.size()) : -1;
        }
        char byte;
        if (read(go[0], &byte, 1) != 1) {
            return -2;
        }
        const auto answer = SendCopyData(m.lParam, 0, 2, big);
        return answer ? *answer : -3;
    });
    const auto endpoint = Endpoint::Open(
        "CrossHost", "Cross Host", [&](const Message& m) { return std::int32_t(m.bytes.size()); });
    ASSERT_TRUE(endpoint);
    const auto peer = FindWithin("CrossClass", "Cross");
    ASSERT_TRUE(peer);
    // A forked helper sets the child's kPing handler going; the handler waits
    // for the go byte and then sends its big record here, while this process
    // sends its own big record right after writing that byte.
    const pid_t starter = ForkChild([&] {
        const auto handle = FindEndpoint("CrossClass", "Cross");
        return handle && SendMessage(*handle, kPing, 0, endpoint->Handle()) == big.size() ? 0 : 1;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    EXPECT_EQ(SendCopyData(*peer, 0, 2, big), std::optional<std::int32_t>(big.size()));
    int starterCode = -3;
    bool starterEnded = false;
    EXPECT_TRUE(ServeUntil(
        [&] { return starterEnded = starterEnded || ChildEnded(starter, &starterCode); }, 10000));
    EXPECT_EQ(starterCode, 0);
    SendMessage(*peer, kWmQuit, 0, 0);
    EXPECT_EQ(WaitChild(child), 0);
    close(go[0]);
    close(go[1]);
}

// A send to a dead peer fails as soon as the death is seen. The bound only
// turns a hang into a failure; it is far beyond what noticing takes.
constexpr int kHangGuardMs = 20000;
bool FailsWithoutHanging(Handle target) {
    const auto start = Clock::now();
    const bool failed = SendMessageWithin(target, kPing, 1, 0, kHangGuardMs) == std::nullopt;
    return failed && Clock::now() - start < std::chrono::milliseconds(kHangGuardMs / 2);
}

TEST_F(EndpointTest, KilledPeerFailsPendingAndNewSendsAtOnce) {
    // The peer dies while this process waits for its answer.
    const pid_t dying =
        ServingChild("DyingClass", "Dying", [](const Message&, Handle) -> std::int32_t {
            raise(SIGKILL);
            return 0;
        });
    const pid_t healthy =
        ServingChild("LiveClass", "Live", [](const Message& m, Handle) { return m.wParam * 2; });
    const auto dyingHandle = FindWithin("DyingClass", "Dying");
    const auto liveHandle = FindWithin("LiveClass", "Live");
    ASSERT_TRUE(dyingHandle && liveHandle);

    EXPECT_TRUE(FailsWithoutHanging(*dyingHandle));
    EXPECT_EQ(WaitChild(dying), -1);

    // Sends after the death fail as well, and its stale name file is not found.
    EXPECT_TRUE(FailsWithoutHanging(*dyingHandle));
    EXPECT_EQ(FindEndpoint("DyingClass", "Dying"), std::nullopt);

    // A peer killed from outside while idle, with a connection kept open to it.
    EXPECT_EQ(SendMessage(*liveHandle, kPing, 21, 0), std::optional<std::int32_t>(42));
    kill(healthy, SIGKILL);
    EXPECT_EQ(WaitChild(healthy), -1);
    EXPECT_TRUE(FailsWithoutHanging(*liveHandle));

    // And this process carries on with others.
    const pid_t next =
        ServingChild("LiveClass", "Live", [](const Message& m, Handle) { return m.wParam + 1; });
    const auto nextHandle = FindWithin("LiveClass", "Live");
    ASSERT_TRUE(nextHandle);
    EXPECT_EQ(SendMessage(*nextHandle, kPing, 1, 0), std::optional<std::int32_t>(2));
    SendMessage(*nextHandle, kWmQuit, 0, 0);
    EXPECT_EQ(WaitChild(next), 0);
}

QByteArray Words(std::initializer_list<std::uint32_t> words) {
    QByteArray out;
    for (const std::uint32_t w : words) {
        out.append(reinterpret_cast<const char*>(&w), 4);
    }
    return out;
}

TEST_F(EndpointTest, HostilePeersLoseOnlyTheirOwnConnection) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool dieAfterWriting;
    };
    const Case cases[] = {
        {"unknown frame kind", Words({20, 99, 1, kPing, 0, 0}), false},
        {"frame over 4 MiB", Words({0xFFFFFFF0u, 1, 1}), false},
        {"reply nobody asked for", Words({12, 2, 7, 0}), false},
        {"payload on a plain message", Words({24, 1, 1, kPing, 0, 0, 5}), false},
        {"copy-data without its kind", Words({20, 1, 1, kWmCopyData, 0, 0}), false},
        {"printable garbage", QByteArray("GET / HTTP/1.1\r\n\r\n"), false},
        {"dies in the middle of a frame", Words({20, 1, 1, kPing}), true},
    };
    int served = 0;
    const auto endpoint = Endpoint::Open("TargetClass", "Target", [&](const Message& m) {
        ++served;
        return m.wParam + 1000;
    });
    ASSERT_TRUE(endpoint);
    const std::string path = test::SocketPath(endpoint->Handle());
    for (const Case& c : cases) {
        // The hostile child writes, then reports whether the receiver closed
        // its connection (0) or left it open for 3 s (1).
        const pid_t hostile = ForkChild([&] {
            const int fd = test::RawConnect(path);
            if (fd < 0 ||
                write(fd, c.bytes.data(), std::size_t(c.bytes.size())) != c.bytes.size()) {
                return 2;
            }
            if (c.dieAfterWriting) {
                return 0;
            }
            pollfd p{fd, POLLIN, 0};
            char byte;
            return poll(&p, 1, 3000) == 1 && read(fd, &byte, 1) == 0 ? 0 : 1;
        });
        const int before = served;
        const pid_t good = ForkChild([] {
            const auto handle = FindEndpoint("TargetClass", "Target");
            return handle && SendMessage(*handle, kPing, 5, 0) == 1005 ? 0 : 1;
        });
        int hostileCode = -3;
        int goodCode = -3;
        bool hostileDone = false;
        bool goodDone = false;
        EXPECT_TRUE(ServeUntil(
            [&] {
                hostileDone = hostileDone || ChildEnded(hostile, &hostileCode);
                goodDone = goodDone || ChildEnded(good, &goodCode);
                return hostileDone && goodDone;
            },
            8000))
            << c.name;
        EXPECT_EQ(hostileCode, 0) << c.name;
        EXPECT_EQ(goodCode, 0) << c.name;
        EXPECT_EQ(served, before + 1) << c.name;
    }
}

TEST_F(EndpointTest, ConnectionsFromAnotherUserAreRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs the superuser to act as another user";
    }
    int served = 0;
    const auto endpoint = Endpoint::Open("GuardedClass", "Guarded", [&](const Message&) {
        ++served;
        return 1;
    });
    ASSERT_TRUE(endpoint);
    // Open the folder and socket to everyone for a moment, so that only the
    // peer check stands between another user and the endpoint.
    const std::string dir = RuntimeDir();
    const std::string socket = test::SocketPath(endpoint->Handle());
    const std::string folders[] = {env_.Root(), env_.Runtime(), dir};
    for (const std::string& folder : folders) {
        ASSERT_EQ(chmod(folder.c_str(), 0711), 0);
    }
    ASSERT_EQ(chmod(socket.c_str(), 0777), 0);
    const pid_t stranger = ForkChild([&] {
        if (setgid(4242) != 0 || setuid(4242) != 0) {
            return 2;
        }
        const int fd = test::RawConnect(socket);
        if (fd < 0) {
            return 3;
        }
        // The receiver may close the connection before or after this write;
        // either way it must not be served.
        const QByteArray request = Words({20, 1, 1, kPing, 0, 0});
        if (send(fd, request.data(), std::size_t(request.size()), MSG_NOSIGNAL) != request.size()) {
            return 0;
        }
        pollfd p{fd, POLLIN, 0};
        char byte;
        return poll(&p, 1, 3000) == 1 && read(fd, &byte, 1) <= 0 ? 0 : 1;
    });
    int code = -3;
    bool ended = false;
    EXPECT_TRUE(ServeUntil([&] { return ended = ended || ChildEnded(stranger, &code); }, 8000));
    for (const std::string& folder : folders) {
        chmod(folder.c_str(), 0700);
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(served, 0);
}

TEST_F(EndpointTest, EventLoopServesIdleAndQuitEndsIt) {
    // The child runs a Qt event loop with a 10 ms timer. On kPing it sends
    // kPing back to this process, whose handler takes 200 ms: the child's
    // timer must not run inside that wait. WM_QUIT then ends its loop with the
    // code given in wParam.
    const pid_t child = ForkChild([] {
        int argc = 1;
        char name[] = "endpoint-test-child";
        char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);
        const auto endpoint = Endpoint::Open("LoopClass", "Loop", [&](const Message& m) {
            if (m.msg != kPing) {
                return 0;
            }
            const int before = ticks;
            const auto answer = SendMessage(m.lParam, kPing, 0, 0);
            return answer == 77 && ticks == before ? 1 : 0;
        });
        return endpoint ? app.exec() : 10;
    });
    const auto endpoint = Endpoint::Open("SlowClass", "Slow", [](const Message&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return 77;
    });
    ASSERT_TRUE(endpoint);
    const auto peer = FindWithin("LoopClass", "Loop");
    ASSERT_TRUE(peer);
    EXPECT_EQ(SendMessage(*peer, kPing, 0, endpoint->Handle()), std::optional<std::int32_t>(1));
    EXPECT_EQ(SendMessage(*peer, kWmQuit, 3, 0), std::optional<std::int32_t>(0));
    EXPECT_EQ(WaitChild(child), 3);
}

// A child whose window closes its own endpoint when it is sent WM_CLOSE, as a
// runner does, and answers 7. On kPing it first sends kPing back to the sender
// (named by lParam) and adds 100 to that answer. The child lives on until
// this process closes the write end of pipe, so that only the endpoint's
// close, not the child's end, can take its connections away.
pid_t SelfClosingChild(const int (&pipe)[2]) {
    return ForkChild([&pipe] {
        close(pipe[1]);
        std::unique_ptr<Endpoint> endpoint;
        endpoint = Endpoint::Open("CloserClass", "Closer", [&endpoint](const Message& m) {
            if (m.msg == kWmClose) {
                endpoint.reset();
                return 7;
            }
            const auto answer = SendMessage(m.lParam, kPing, 0, 0);
            return answer ? *answer + 100 : -1;
        });
        if (!endpoint) {
            return 10;
        }
        ServeWhileWaiting([&endpoint] { return !endpoint; }, 0, 20000);
        char byte;
        (void)!read(pipe[0], &byte, 1);
        return endpoint ? 11 : 0;
    });
}

TEST_F(EndpointTest, WindowClosingItselfStillAnswersOnceThenDropsTheConnection) {
    int lifeline[2];
    ASSERT_EQ(pipe(lifeline), 0);
    const pid_t child = SelfClosingChild(lifeline);
    const test::ChildReaper reaper(child);
    close(lifeline[0]);
    const auto handle = FindWithin("CloserClass", "Closer");
    ASSERT_TRUE(handle);
    const int fd = test::RawConnect(test::SocketPath(*handle));
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(test::RawWrite(fd, test::RawRequest(5, kWmClose, 0, 0)));
    QByteArray received;
    EXPECT_TRUE(test::RawSeesClose(fd, 5000, &received));
    EXPECT_EQ(received, test::RawReply(5, 7)) << "exactly one reply, then the end";
    EXPECT_EQ(FindEndpoint("CloserClass", "Closer"), std::nullopt);
    close(fd);
    close(lifeline[1]);
    EXPECT_EQ(WaitChild(child), 0);
}

TEST_F(EndpointTest, WindowClosingItselfInANestedRequestAnswersTheOuterOneToo) {
    // This process sends kPing; the child's handler sends kPing back here, and
    // this handler sends WM_CLOSE to the child on the same connection as the
    // outer kPing. Both requests are answered; the connection goes after the
    // outer answer.
    int lifeline[2];
    ASSERT_EQ(pipe(lifeline), 0);
    const pid_t child = SelfClosingChild(lifeline);
    const test::ChildReaper reaper(child);
    close(lifeline[0]);
    const auto peer = FindWithin("CloserClass", "Closer");
    ASSERT_TRUE(peer);
    std::optional<std::int32_t> closeAnswer;
    const auto endpoint = Endpoint::Open("OuterClass", "Outer", [&](const Message&) {
        closeAnswer = SendMessage(*peer, kWmClose, 0, 0);
        return 1;
    });
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(SendMessage(*peer, kPing, 0, endpoint->Handle()), std::optional<std::int32_t>(101));
    EXPECT_EQ(closeAnswer, std::optional<std::int32_t>(7));
    EXPECT_EQ(SendMessage(*peer, kPing, 0, endpoint->Handle()), std::nullopt);
    close(lifeline[1]);
    EXPECT_EQ(WaitChild(child), 0);
}

TEST_F(EndpointTest, SendToOwnEndpointCallsItsProcedureDirectly) {
    std::vector<std::uint32_t> seen;
    const auto endpoint = Endpoint::Open("SelfClass", "Self", [&](const Message& m) {
        seen.push_back(m.msg);
        return std::int32_t(m.bytes.size());
    });
    ASSERT_TRUE(endpoint);
    const auto found = FindEndpoint("SelfClass", "Self");
    ASSERT_EQ(found, endpoint->Handle());
    EXPECT_EQ(SendMessage(*found, kPing, 0, 0), std::optional<std::int32_t>(0));
    EXPECT_EQ(SendCopyData(*found, 0, 2, "abc"), std::optional<std::int32_t>(3));
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{kPing, kWmCopyData}));
}

TEST_F(EndpointTest, NamesMapToHandlesUntilTheirEndpointCloses) {
    // Odd titles stay inside the runtime folder and find their own endpoint.
    const char* titles[] = {"../escape", "a/b", "x@y.name", "", "Tesmo Area", "\xC3\xBC"};
    std::vector<std::unique_ptr<Endpoint>> open;
    for (const char* title : titles) {
        open.push_back(Endpoint::Open("TForm1", title, nullptr));
        ASSERT_TRUE(open.back()) << title;
    }
    for (std::size_t i = 0; i < open.size(); ++i) {
        EXPECT_EQ(FindEndpoint("TForm1", titles[i]), open[i]->Handle()) << titles[i];
    }
    EXPECT_EQ(FindEndpoint("TForm1", "Tesmo"), std::nullopt);

    // A newer endpoint of the same name takes the name over; closing the
    // older one leaves the newer one findable.
    auto older = Endpoint::Open("TForm4", "Tesmo", nullptr);
    auto newer = Endpoint::Open("TForm4", "Tesmo", nullptr);
    ASSERT_TRUE(older && newer);
    EXPECT_EQ(FindEndpoint("TForm4", "Tesmo"), newer->Handle());
    older.reset();
    EXPECT_EQ(FindEndpoint("TForm4", "Tesmo"), newer->Handle());
    const Handle gone = newer->Handle();
    newer.reset();
    EXPECT_EQ(FindEndpoint("TForm4", "Tesmo"), std::nullopt);
    EXPECT_EQ(SendMessage(gone, kPing, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace tesmo::platform
