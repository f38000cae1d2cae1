// What a peer writes on an endpoint connection, taken the way the endpoint
// takes it: arriving in pieces (the first byte of each piece says how long
// it is), every complete frame handled and removed from the front, a
// malformed one ending the connection. Every frame read must encode back to
// its own bytes, and must not be complete one byte short.

#include <cstdint>
#include <string>

#include <QByteArray>

#include "fuzz/fuzz_support.h"
#include "platform/wire.h"

using namespace tesmo;
using platform::ParsedFrame;

namespace {

QByteArray Encoded(const ParsedFrame& frame) {
    QByteArray out;
    if (frame.status == ParsedFrame::Status::Reply) {
        platform::AppendReply(out, frame.reply);
    } else {
        platform::AppendRequest(out, frame.request);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    QByteArray buffer;
    while (!input.Empty()) {
        const std::string piece = input.Text(255);
        buffer.append(piece.data(), static_cast<qsizetype>(piece.size()));
        while (true) {
            const ParsedFrame frame = platform::ParseFrame(buffer);
            if (frame.status == ParsedFrame::Status::Incomplete) {
                break;
            }
            if (frame.status == ParsedFrame::Status::Malformed) {
                fuzz::Require(!frame.error.empty(), "a malformed frame says what is wrong");
                return 0;  // the connection is closed
            }
            fuzz::Require(frame.length >= 8 && frame.length <= platform::kMaxFrameBytes &&
                              frame.length <= static_cast<std::size_t>(buffer.size()),
                          "a frame lies within the buffer and the frame limit");
            const QByteArrayView bytes(buffer.constData(), static_cast<qsizetype>(frame.length));
            fuzz::Require(Encoded(frame) == bytes, "a frame encodes back to its bytes");
            fuzz::Require(
                platform::ParseFrame(bytes.first(bytes.size() - 1)).status != frame.status,
                "a frame one byte short is not complete");
            buffer.remove(0, static_cast<qsizetype>(frame.length));
        }
    }
    return 0;
}
