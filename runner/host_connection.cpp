/*
 * Puts the runner's requests to the host into messages. Most methods follow one path: take a turn,
 * write the arguments into block_, send a command, and read any reply from the same block. The
 * turn is held until the method returns, so it covers both the send and the reading; without a
 * turn nothing is sent. Send and SendCopyDataRecord share the time bound and the gaveUp_ flag.
 */
#include "runner/host_connection.h"

#include <QByteArrayView>

#include "platform/endpoint.h"
#include "platform/window_messages.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/copy_data.h"
#include "shared/protocol/packed_param.h"

namespace tesmo::runner {

namespace {

using protocol::ThingCommand;

// Both numbers are given up together: object 5 with part 70000 packs as 0 and 0, not as object 5
// with a part number cut to 16 bits.
std::int32_t Packed(std::int32_t object, std::int32_t part) {
    // Object numbers stay below 101 and part numbers below 302, but a thing
    // may hand anything here; what does not fit names no part.
    if (object < 0 || object > 0xFFFF || part < 0 || part > 0xFFFF) {
        return protocol::PackParam(0, 0);
    }
    return protocol::PackParam(static_cast<std::uint32_t>(object),
                               static_cast<std::uint32_t>(part));
}

}  // namespace

// With a bound set, the first send that gets no answer sets gaveUp_, and later ones return at
// once: five requests to a stalled host cost one timeout, not five.
std::optional<std::int32_t> HostConnection::Send(ThingCommand code, std::int32_t lParam) {
    if (boundMs_ == 0) {
        return platform::SendMessage(host_, platform::kWmUser, protocol::CodeValue(code), lParam);
    }
    if (gaveUp_) {
        return std::nullopt;
    }
    const auto answer = SendWithin(code, lParam, boundMs_);
    gaveUp_ = !answer;
    return answer;
}

// Follows the same bound as Send and shares its flag, so a command left unanswered also stops the
// records after it, and the other way round.
std::optional<std::int32_t> HostConnection::SendCopyDataRecord(std::string_view record) {
    const QByteArrayView bytes(record.data(), static_cast<qsizetype>(record.size()));
    const auto kind = static_cast<std::uint32_t>(protocol::CopyDataKind::ScriptText);
    if (boundMs_ == 0) {
        return platform::SendCopyData(host_, runnerWindow_, kind, bytes);
    }
    if (gaveUp_) {
        return std::nullopt;
    }
    const auto answer = platform::SendCopyDataWithin(host_, runnerWindow_, kind, bytes, boundMs_);
    gaveUp_ = !answer;
    return answer;
}

// Resets the flag, so that an earlier failure does not silence the sends that follow. A timeout of
// 0 means no bound, the same as UnboundSends.
void HostConnection::BoundSends(int timeoutMs) {
    boundMs_ = timeoutMs;
    gaveUp_ = false;
}

void HostConnection::UnboundSends() {
    boundMs_ = 0;
    gaveUp_ = false;
}

// Takes its own timeout and neither reads nor sets gaveUp_, so a direct call goes out even after
// Send has given up.
std::optional<std::int32_t> HostConnection::SendWithin(ThingCommand code, std::int32_t lParam,
                                                       int timeoutMs) {
    return platform::SendMessageWithin(host_, platform::kWmUser, protocol::CodeValue(code), lParam,
                                       timeoutMs);
}

void HostConnection::RegisterThing(std::string_view registrationText) {
    const auto turn = TakeTurn();
    if (!turn) {
        return;
    }
    protocol::WriteCText(block_, registrationText);
    Send(ThingCommand::RegisterThing, runnerWindow_);
}

void HostConnection::LoadThingModel(std::int32_t object, std::string_view modelFile) {
    const auto turn = TakeTurn();
    if (!turn) {
        return;
    }
    protocol::WriteCText(block_, modelFile);
    Send(ThingCommand::LoadThingModel, object);
}

void HostConnection::SetNumber(std::int32_t object, std::int32_t part, protocol::PropertyCode code,
                               float value) {
    const auto turn = TakeTurn();
    if (!turn) {
        return;
    }
    protocol::WritePropertySet(block_, {object, part, code}, value);
    Send(ThingCommand::SetPartProperty, object);
}

void HostConnection::SetText(std::int32_t object, std::int32_t part, protocol::PropertyCode code,
                             std::string_view text) {
    // Texts are cut to the short text's length; a path cut short would name
    // another file, so one that does not fit is not sent.
    const bool path = code == protocol::PropertyCode::TexturePicture ||
                      code == protocol::PropertyCode::FileIcon ||
                      code == protocol::PropertyCode::MeshFile;
    if (path && !protocol::FitsShortText(text, "tesob: the file")) {
        return;
    }
    const auto turn = TakeTurn();
    if (!turn) {
        return;
    }
    protocol::WritePropertySetText(block_, {object, part, code}, text);
    Send(ThingCommand::SetPartProperty, object);
}

// 0 also stands for no turn, no answer and a request the host ignored, so the caller cannot tell
// these from a true 0.
float HostConnection::GetNumber(std::int32_t object, std::int32_t part,
                                protocol::PropertyCode code) {
    const auto turn = TakeTurn();
    if (!turn) {
        return 0.0F;
    }
    protocol::WritePropertyRequest(block_, {object, part, code});
    // A host that ignores the request leaves the block as it is.
    protocol::WritePropertyReply(block_, 0.0F);
    if (!Send(ThingCommand::GetPartProperty, object)) {
        return 0.0F;
    }
    return protocol::ReadPropertyValue(block_);
}

std::int32_t HostConnection::CreatePart(std::int32_t object, std::int32_t partKind) {
    const auto turn = TakeTurn();
    if (!turn) {
        return 0;
    }
    protocol::WriteCreateRequest(block_, partKind);
    // An answer of 0 still counts as one: only a missing answer skips the reading, as the block
    // may then still hold the request.
    if (!Send(ThingCommand::CreatePart, object)) {
        return 0;
    }
    return protocol::ReadCreateReply(block_);
}

void HostConnection::ReparentPart(std::int32_t object, std::int32_t part, std::int32_t parent) {
    const auto turn = TakeTurn();
    if (!turn) {
        return;
    }
    // The lParam is taken up by object and part, so the new parent travels in the block.
    protocol::WriteParentPart(block_, parent);
    Send(ThingCommand::ReparentPart, Packed(object, part));
}

void HostConnection::ShowSettingsPage(std::int32_t lParam, std::string_view page) {
    const auto turn = TakeTurn();
    if (!turn) {
        return;
    }
    protocol::WriteCText(block_, page);
    Send(ThingCommand::ShowSettingsPage, lParam);
}

void HostConnection::ShellOpenFile(std::int32_t object, std::string_view path) {
    if (!protocol::FitsShortText(path, "tesob: the file to open")) {
        return;
    }
    const auto turn = TakeTurn();
    if (!turn) {
        return;
    }
    protocol::WritePText(block_, path);
    Send(ThingCommand::ShellOpenFile, object);
}

void HostConnection::ShowShutdownDialog() {
    // Nothing goes through the block, so no turn is taken.
    Send(ThingCommand::ShowShutdownDialog, 0);
}

void HostConnection::PaintScriptFile(std::int32_t object, std::int32_t part,
                                     std::string_view request) {
    if (!protocol::FitsShortText(request, "tesob: the drawing script request")) {
        return;
    }
    const auto turn = TakeTurn();
    if (!turn) {
        return;
    }
    protocol::WritePText(block_, request);
    Send(ThingCommand::PaintScriptFile, Packed(object, part));
}

void HostConnection::PaintScriptText(std::int32_t object, std::int32_t part,
                                     std::span<const std::string> lines) {
    const auto turn = TakeTurn();
    // Two sends under one turn: the first names the part to paint, the second brings the text.
    // When the first gets no answer the text is held back, as its target may not have been
    // selected.
    if (!turn || !Send(ThingCommand::SelectPaintTarget, Packed(object, part))) {
        return;
    }
    SendCopyDataRecord(protocol::BuildCopyDataText(lines));
}

// The reply comes back in the block that held the name, so it has to be read before the turn ends.
// An empty result can mean a name that is too long, no turn or no answer.
std::string HostConnection::ResolvePictureName(std::int32_t object, std::string_view name) {
    if (!protocol::FitsShortText(name, "tesob: the picture name")) {
        return {};
    }
    const auto turn = TakeTurn();
    if (!turn) {
        return {};
    }
    protocol::WritePText(block_, name);
    if (!Send(ThingCommand::ResolvePictureName, object)) {
        return {};
    }
    return protocol::ReadPText(block_);
}

}  // namespace tesmo::runner
