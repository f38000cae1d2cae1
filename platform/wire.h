#pragma once
// The frames that travel on an endpoint connection, all integers
// little-endian:
//   request: u32 size (bytes after this field), u32 kind = 1, u32 seq, u32 msg,
//            i32 wParam, i32 lParam, then the payload, which is empty except
//            for copy-data: u32 dwData followed by the bytes;
//   reply:   u32 size = 12, u32 kind = 2, u32 seq, i32 result.
// A frame may be at most kMaxFrameBytes long, its size field included.

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <string>

namespace tesmo::platform {

inline constexpr std::size_t kMaxFrameBytes = 4u * 1024u * 1024u;
inline constexpr std::uint32_t kKindRequest = 1;
inline constexpr std::uint32_t kKindReply = 2;
// Bytes of a request frame without payload, size field included.
inline constexpr std::size_t kRequestHeaderBytes = 24;
// Bytes of a reply frame, size field included.
inline constexpr std::size_t kReplyBytes = 16;
// The most copy-data bytes one request can carry.
inline constexpr std::size_t kMaxCopyDataBytes = kMaxFrameBytes - kRequestHeaderBytes - 4;

struct RequestFrame {
    std::uint32_t seq = 0;
    std::uint32_t msg = 0;
    std::int32_t wParam = 0;
    std::int32_t lParam = 0;
    std::uint32_t dwData = 0;  // copy-data only
    QByteArrayView bytes;      // copy-data only; points into the parsed buffer
};

struct ReplyFrame {
    std::uint32_t seq = 0;
    std::int32_t result = 0;
};

// Appends the encoded request to out. The caller keeps copy-data within
// kMaxCopyDataBytes.
void AppendRequest(QByteArray& out, const RequestFrame& request);
// Appends the encoded reply to out.
void AppendReply(QByteArray& out, const ReplyFrame& reply);

// What the front of a receive buffer holds.
struct ParsedFrame {
    enum class Status { Incomplete, Request, Reply, Malformed };
    Status status = Status::Incomplete;
    std::size_t length = 0;  // bytes the frame takes (Request, Reply)
    RequestFrame request;
    ReplyFrame reply;
    std::string error;  // Malformed: what is wrong
};

// Reads the frame at the front of buffer. A frame that can already be seen to
// be wrong (too large, unknown kind, sizes that do not fit its kind) is
// Malformed even before all of it has arrived.
ParsedFrame ParseFrame(QByteArrayView buffer);

}  // namespace tesmo::platform
