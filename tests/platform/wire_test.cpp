// Frame parsing: every prefix of a good frame waits for more, every bad frame
// is refused before its end arrives, and nothing reads past the buffer.

#include "platform/wire.h"
#include "platform/window_messages.h"

#include <gtest/gtest.h>

namespace tesmo::platform {
namespace {

using Status = ParsedFrame::Status;

QByteArray Words(std::initializer_list<std::uint32_t> words) {
    QByteArray out;
    for (const std::uint32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            out.append(char((w >> (8 * i)) & 0xFF));
        }
    }
    return out;
}

TEST(WireTest, EncodedFramesParseBackWhole) {
    QByteArray buffer;
    const QByteArray text("model\r\n", 8);
    RequestFrame copy;
    copy.seq = 9;
    copy.msg = kWmCopyData;
    copy.wParam = -5;
    copy.lParam = 0x7FFFFFFF;
    copy.dwData = 3;
    copy.bytes = text;
    AppendRequest(buffer, copy);
    AppendReply(buffer, ReplyFrame{9, -1});

    // Every strict prefix of the first frame is incomplete.
    const qsizetype first = qsizetype(kRequestHeaderBytes + 4) + text.size();
    for (qsizetype n = 0; n < first; ++n) {
        EXPECT_EQ(ParseFrame(QByteArrayView(buffer).first(n)).status, Status::Incomplete) << n;
    }
    const ParsedFrame request = ParseFrame(buffer);
    ASSERT_EQ(request.status, Status::Request);
    EXPECT_EQ(request.length, std::size_t(first));
    EXPECT_EQ(request.request.seq, 9u);
    EXPECT_EQ(request.request.msg, kWmCopyData);
    EXPECT_EQ(request.request.wParam, -5);
    EXPECT_EQ(request.request.lParam, 0x7FFFFFFF);
    EXPECT_EQ(request.request.dwData, 3u);
    EXPECT_EQ(request.request.bytes, QByteArrayView(text));

    const ParsedFrame reply = ParseFrame(QByteArrayView(buffer).sliced(first));
    ASSERT_EQ(reply.status, Status::Reply);
    EXPECT_EQ(reply.length, kReplyBytes);
    EXPECT_EQ(reply.reply.seq, 9u);
    EXPECT_EQ(reply.reply.result, -1);

    // The frame layout itself, as foreign programs write it.
    QByteArray plain;
    AppendRequest(plain, RequestFrame{1, 1024, 2, 3, 0, {}});
    EXPECT_EQ(plain, Words({20, 1, 1, 1024, 2, 3}));
}

TEST(WireTest, BadFramesAreRefusedEarly) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"size beyond 4 MiB, seen from the size alone", Words({4u * 1024 * 1024 - 3})},
        {"size too small for a kind", Words({3, 1})},
        {"unknown kind before the rest arrives", Words({20, 7})},
        {"reply of the wrong size", Words({16, 2, 1, 0, 0})},
        {"request shorter than its header", Words({16, 1, 1, 1024, 0})},
        {"copy-data without its record kind", Words({20, 1, 1, 74, 0, 0})},
        {"payload on a message that takes none", Words({21, 1, 1, 1024, 0, 0}) + "x"},
    };
    for (const Case& c : cases) {
        const ParsedFrame frame = ParseFrame(c.bytes);
        EXPECT_EQ(frame.status, Status::Malformed) << c.name;
        EXPECT_FALSE(frame.error.empty()) << c.name;
    }
    // The largest frame allowed is still waited for, not refused.
    EXPECT_EQ(ParseFrame(Words({std::uint32_t(kMaxFrameBytes - 4), 1})).status, Status::Incomplete);
}

}  // namespace
}  // namespace tesmo::platform
