// The wire contract as a program in another language meets it: bytes written
// by hand to an endpoint's socket and the bytes that come back, and peers that
// answer out of turn.

#include "platform/endpoint.h"
#include "platform/window_messages.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

namespace tesmo::platform {
namespace {

using test::ForkChild;
using test::RawAccept;
using test::RawConnect;
using test::RawRead;
using test::RawReply;
using test::RawRequest;
using test::RawSeesClose;
using test::RawWord;
using test::RawWrite;
using test::SocketPath;
using test::WaitChild;

constexpr std::uint32_t kPing = kWmUser;

class EndpointWireTest : public ::testing::Test {
protected:
    test::ScratchEnvironment env_;
};

// The bytes of a string literal, NULs included, without its final NUL.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

// Serves this process's endpoints until n bytes have come back on fd.
QByteArray ServeAndRead(int fd, std::size_t n) {
    const auto readable = [fd] {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 0) == 1;
    };
    QByteArray out;
    while (std::size_t(out.size()) < n && test::ServeUntil(readable)) {
        const QByteArray more = RawRead(fd, n - std::size_t(out.size()), 0);
        if (more.isEmpty()) {
            break;
        }
        out += more;
    }
    return out;
}

TEST_F(EndpointWireTest, HandWrittenRequestsGetTheirReplyBytes) {
    struct Seen {
        std::uint32_t msg = 0;
        std::int32_t wParam = 0, lParam = 0;
        std::uint32_t dwData = 0;
        QByteArray bytes;
    };
    std::vector<Seen> seen;
    const auto endpoint = Endpoint::Open("WireClass", "Wire", [&](const Message& m) {
        seen.push_back({m.msg, m.wParam, m.lParam, m.dwData, m.bytes.toByteArray()});
        return m.msg == kWmCopyData ? std::int32_t(m.bytes.size() * 1000 + m.dwData)
                                    : m.wParam + m.lParam;
    });
    ASSERT_TRUE(endpoint);
    const int fd = RawConnect(SocketPath(endpoint->Handle()));
    ASSERT_GE(fd, 0);
    struct Case {
        const char* name;
        QByteArray request;
        QByteArray reply;
        Seen expected;
    };
    const Case cases[] = {
        {"plain request: size 20, kind 1, seq, msg 1024, wParam -2, lParam 16",
         Bytes("\x14\0\0\0"
               "\x01\0\0\0"
               "\x04\x03\x02\x01"
               "\x00\x04\0\0"
               "\xFE\xFF\xFF\xFF"
               "\x10\0\0\0"),
         Bytes("\x0C\0\0\0"
               "\x02\0\0\0"
               "\x04\x03\x02\x01"
               "\x0E\0\0\0"),
         {1024, -2, 16, 0, {}}},
        {"copy-data: size 29, msg 74, dwData 3, five bytes",
         Bytes("\x1D\0\0\0"
               "\x01\0\0\0"
               "\x07\0\0\0"
               "\x4A\0\0\0"
               "\x05\0\0\0"
               "\0\0\0\0"
               "\x03\0\0\0"
               "Cube\0"),
         Bytes("\x0C\0\0\0"
               "\x02\0\0\0"
               "\x07\0\0\0"
               "\x8B\x13\0\0"),
         {74, 5, 0, 3, Bytes("Cube\0")}},
        {"copy-data with no bytes: size 24",
         Bytes("\x18\0\0\0"
               "\x01\0\0\0"
               "\xFF\xFF\xFF\xFF"
               "\x4A\0\0\0"
               "\0\0\0\0"
               "\0\0\0\0"
               "\x02\0\0\0"),
         Bytes("\x0C\0\0\0"
               "\x02\0\0\0"
               "\xFF\xFF\xFF\xFF"
               "\x02\0\0\0"),
         {74, 0, 0, 2, {}}},
    };
    for (const Case& c : cases) {
        seen.clear();
        ASSERT_TRUE(RawWrite(fd, c.request)) << c.name;
        EXPECT_EQ(ServeAndRead(fd, 16), c.reply) << c.name;
        ASSERT_EQ(seen.size(), 1u) << c.name;
        EXPECT_EQ(seen[0].msg, c.expected.msg) << c.name;
        EXPECT_EQ(seen[0].wParam, c.expected.wParam) << c.name;
        EXPECT_EQ(seen[0].lParam, c.expected.lParam) << c.name;
        EXPECT_EQ(seen[0].dwData, c.expected.dwData) << c.name;
        EXPECT_EQ(seen[0].bytes, c.expected.bytes) << c.name;
    }
    // All three in one write: answered in order, one reply each.
    QByteArray all, replies;
    for (const Case& c : cases) {
        all += c.request;
        replies += c.reply;
    }
    ASSERT_TRUE(RawWrite(fd, all));
    EXPECT_EQ(ServeAndRead(fd, std::size_t(replies.size())), replies);
    close(fd);
}

// A raw peer listening as handle `handle` in a child: it takes one
// connection, reads this process's request and answers with what answer()
// makes of its seq. The child ends 0 when this process then closes the
// connection; when it has not within 3 s, it sends the proper reply (9), so
// that a receiver that let the bad bytes pass gets an answer rather than a
// hang, and ends 1.
pid_t MisbehavingPeer(Handle handle, const std::function<QByteArray(std::uint32_t seq)>& answer) {
    const int listener = test::RawListen(SocketPath(handle));
    const pid_t pid = ForkChild([&] {
        const int fd = RawAccept(listener);
        const QByteArray request = RawRead(fd, 24);
        if (request.size() != 24) {
            return 2;
        }
        const std::uint32_t seq = RawWord(request, 8);
        RawWrite(fd, answer(seq));
        if (RawSeesClose(fd, 3000)) {
            return 0;
        }
        RawWrite(fd, RawReply(seq, 9));
        return 1;
    });
    close(listener);
    return pid;
}

TEST_F(EndpointWireTest, WrongFramesOnAConnectionThisSideOpenedFailTheSend) {
    struct Case {
        const char* name;
        std::function<QByteArray(std::uint32_t)> answer;
    };
    const Case cases[] = {
        {"a request instead of the reply",
         [](std::uint32_t seq) { return RawRequest(seq, kPing, 0, 0); }},
        {"a reply with another seq", [](std::uint32_t seq) { return RawReply(seq + 1, 5); }},
        {"a reply of the wrong size",
         [](std::uint32_t seq) { return RawReply(seq, 5).replace(0, 1, "\x10") + "xxxx"; }},
    };
    for (const Case& c : cases) {
        const Handle peer = test::UnusedHandle();
        const pid_t child = MisbehavingPeer(peer, c.answer);
        const test::ChildReaper reaper(child);
        EXPECT_EQ(SendMessage(peer, kPing, 0, 0), std::nullopt) << c.name;
        EXPECT_EQ(WaitChild(child), 0) << c.name << ": the connection was kept";
    }
}

TEST_F(EndpointWireTest, ReplyToTheOuterRequestFirstFailsBothSends) {
    // This process sends kPing (seq 1) to a raw peer; the peer makes this
    // process's endpoint send it a second request on the same connection
    // (seq 2), then answers seq 1 before seq 2. Replies must come innermost
    // first: this one cannot be matched, so the connection closes and both
    // sends fail, the inner one first.
    const Handle peer = test::UnusedHandle();
    const int listener = test::RawListen(SocketPath(peer));
    ASSERT_GE(listener, 0);
    std::optional<std::int32_t> inner = 0;
    const auto endpoint = Endpoint::Open("OuterClass", "Outer", [&](const Message&) {
        inner = SendMessage(peer, kPing, 2, 0);
        return 1;
    });
    ASSERT_TRUE(endpoint);
    const std::string endpointPath = SocketPath(endpoint->Handle());
    const pid_t child = ForkChild([&] {
        const int outerConnection = RawAccept(listener);
        const QByteArray outer = RawRead(outerConnection, 24);
        const int toEndpoint = RawConnect(endpointPath);
        RawWrite(toEndpoint, RawRequest(1, kPing, 0, 0));
        const QByteArray nested = RawRead(outerConnection, 24);
        if (outer.size() != 24 || nested.size() != 24) {
            return 2;
        }
        RawWrite(outerConnection,
                 RawReply(RawWord(outer, 8), 11) + RawReply(RawWord(nested, 8), 22));
        const bool closed = RawSeesClose(outerConnection, 3000);
        // The endpoint still answers the request it was serving.
        const bool answered = RawRead(toEndpoint, 16) == RawReply(1, 1);
        return closed && answered ? 0 : 1;
    });
    const test::ChildReaper reaper(child);
    close(listener);
    EXPECT_EQ(SendMessage(peer, kPing, 1, endpoint->Handle()), std::nullopt);
    EXPECT_EQ(inner, std::nullopt);
    EXPECT_EQ(WaitChild(child), 0);
}

}  // namespace
}  // namespace tesmo::platform
