#pragma once
// The runner's requests to the host's control window: each writes its
// arguments at the start of the exchange block, sends one message and reads
// the answer from the block before the send returns.

#include <cstdint>
#include <optional>

#include "platform/handle.h"
#include "runner/host_requests.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/exchange_turn.h"
#include "shared/protocol/message_codes.h"

namespace tesmo::runner {

class HostConnection : public HostRequests {
public:
    // turnWord: the block's turn word (nullptr: a block without one).
    HostConnection(platform::Handle host, platform::Handle runnerWindow, protocol::BlockSpan block,
                   std::uint32_t* turnWord = nullptr)
        : host_(host), runnerWindow_(runnerWindow), block_(block), turnWord_(turnWord) {}

    platform::Handle Host() const { return host_; }
    protocol::BlockSpan Block() { return block_; }

    // Sends a command whose block content the caller has written; nullopt
    // when the host could not be reached. A caller that writes the block
    // holds the block's turn (TakeTurn) from before the write until it has
    // read the answer.
    std::optional<std::int32_t> Send(protocol::ThingCommand code, std::int32_t lParam);
    // The same, giving up after timeoutMs without an answer.
    std::optional<std::int32_t> SendWithin(protocol::ThingCommand code, std::int32_t lParam,
                                           int timeoutMs);

    // Requests the runner makes by itself (on its timers) must not hang on a
    // host that is alive but stuck: while bounded, every send gives up after
    // timeoutMs, and once one gave up the rest fail at once, until the bound
    // is lifted. Requests made while answering a host's notice need no bound:
    // the host is waiting for them.
    void BoundSends(int timeoutMs);
    // The block's turn for one exchange with the host; false when the host
    // kept it past the wait (the caller then sends nothing).
    protocol::ExchangeTurn TakeTurn() { return protocol::ExchangeTurn(turnWord_, host_); }
    void UnboundSends();

    // The registration handshake: the command text for RegisterThing, the
    // model file for LoadThingModel; the host's notices come back inside.
    void RegisterThing(std::string_view registrationText);
    void LoadThingModel(std::int32_t object, std::string_view modelFile);

    void SetNumber(std::int32_t object, std::int32_t part, protocol::PropertyCode code,
                   float value) override;
    void SetText(std::int32_t object, std::int32_t part, protocol::PropertyCode code,
                 std::string_view text) override;
    float GetNumber(std::int32_t object, std::int32_t part, protocol::PropertyCode code) override;
    std::int32_t CreatePart(std::int32_t object, std::int32_t partKind) override;
    void ReparentPart(std::int32_t object, std::int32_t part, std::int32_t parent) override;
    void ShowSettingsPage(std::int32_t lParam, std::string_view page) override;
    void ShellOpenFile(std::int32_t object, std::string_view path) override;
    void ShowShutdownDialog() override;
    void PaintScriptFile(std::int32_t object, std::int32_t part, std::string_view request) override;
    void PaintScriptText(std::int32_t object, std::int32_t part,
                         std::span<const std::string> lines) override;
    std::string ResolvePictureName(std::int32_t object, std::string_view name) override;

private:
    std::optional<std::int32_t> SendCopyDataRecord(std::string_view record);

    platform::Handle host_;
    platform::Handle runnerWindow_;
    int boundMs_ = 0;  // 0: unbounded
    bool gaveUp_ = false;
    protocol::BlockSpan block_;
    std::uint32_t* turnWord_;
};

}  // namespace tesmo::runner
