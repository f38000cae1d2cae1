/*
 * Turns request and reply frames into bytes and reads them back. The append functions add whole
 * frames to the end of a buffer; ParseFrame looks only at the front and keeps no state, so after
 * Incomplete it has to be called again with the same bytes and what has arrived since. It judges
 * the size and kind fields before it waits for the rest.
 */
#include "platform/wire.h"

#include "platform/window_messages.h"

#include <QtEndian>

namespace tesmo::platform {

namespace {

void AppendU32(QByteArray& out, std::uint32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Checks no bounds: the caller makes sure first that four bytes are there from offset on.
std::uint32_t U32At(QByteArrayView buffer, std::size_t offset) {
    return qFromLittleEndian<std::uint32_t>(buffer.data() + offset);
}

ParsedFrame Malformed(std::string error) {
    ParsedFrame frame;
    frame.status = ParsedFrame::Status::Malformed;
    frame.error = std::move(error);
    return frame;
}

}  // namespace

void AppendRequest(QByteArray& out, const RequestFrame& request) {
    const bool copyData = request.msg == kWmCopyData;
    const std::size_t payload = copyData ? 4 + std::size_t(request.bytes.size()) : 0;
    // The size field leaves itself out: copy-data of 3 bytes has a payload of 4 + 3 = 7 and a size
    // of 24 - 4 + 7 = 27, and takes 31 bytes in all.
    AppendU32(out, std::uint32_t(kRequestHeaderBytes - 4 + payload));
    AppendU32(out, kKindRequest);
    AppendU32(out, request.seq);
    AppendU32(out, request.msg);
    AppendU32(out, std::uint32_t(request.wParam));
    AppendU32(out, std::uint32_t(request.lParam));
    if (copyData) {
        AppendU32(out, request.dwData);
        out.append(request.bytes.data(), request.bytes.size());
    }
}

void AppendReply(QByteArray& out, const ReplyFrame& reply) {
    AppendU32(out, kReplyBytes - 4);
    AppendU32(out, kKindReply);
    AppendU32(out, reply.seq);
    AppendU32(out, std::uint32_t(reply.result));
}

ParsedFrame ParseFrame(QByteArrayView buffer) {
    const std::size_t have = std::size_t(buffer.size());
    if (have < 4) {
        return {};
    }
    const std::size_t size = U32At(buffer, 0);
    // Tested before any waiting, or a receiver would go on collecting bytes for a frame that can
    // never be accepted.
    if (size > kMaxFrameBytes - 4) {
        return Malformed("frame of " + std::to_string(size) + " bytes exceeds the limit");
    }
    if (size < 4) {
        return Malformed("frame too short to hold its kind");
    }
    if (have < 8) {
        return {};
    }
    const std::uint32_t kind = U32At(buffer, 4);
    if (kind == kKindReply) {
        if (size != kReplyBytes - 4) {
            return Malformed("reply frame of wrong size");
        }
    } else if (kind == kKindRequest) {
        if (size < kRequestHeaderBytes - 4) {
            return Malformed("request frame too short");
        }
    } else {
        return Malformed("unknown frame kind " + std::to_string(kind));
    }
    // Past this test the whole frame is there, so the fixed offsets below stay inside it.
    if (have < 4 + size) {
        return {};
    }
    ParsedFrame frame;
    frame.length = 4 + size;
    if (kind == kKindReply) {
        frame.status = ParsedFrame::Status::Reply;
        frame.reply.seq = U32At(buffer, 8);
        frame.reply.result = std::int32_t(U32At(buffer, 12));
        return frame;
    }
    RequestFrame& request = frame.request;
    request.seq = U32At(buffer, 8);
    request.msg = U32At(buffer, 12);
    request.wParam = std::int32_t(U32At(buffer, 16));
    request.lParam = std::int32_t(U32At(buffer, 20));
    const std::size_t payload = size - (kRequestHeaderBytes - 4);
    if (request.msg == kWmCopyData) {
        if (payload < 4) {
            return Malformed("copy-data request without its record kind");
        }
        request.dwData = U32At(buffer, kRequestHeaderBytes);
        // A view, not a copy: it holds only as long as the caller's buffer is neither changed nor
        // freed.
        request.bytes = buffer.sliced(kRequestHeaderBytes + 4, qsizetype(payload - 4));
    } else if (payload != 0) {
        return Malformed("payload on a request that takes none");
    }
    frame.status = ParsedFrame::Status::Request;
    return frame;
}

}  // namespace tesmo::platform
