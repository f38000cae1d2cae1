#pragma once
// The host's control window as the runner sees it, served in the test
// process over the real endpoint layer: it registers things by the host's
// rule, answers model loads with a fixed part list, echoes heartbeats and
// records every request it gets.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/endpoint.h"
#include "platform/shared_block.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/message_codes.h"
#include "shared/text/random_text.h"

namespace tesmo::runner::test {

// One request as the host received it. Text is what the block said: the
// command line, model or page (NUL-terminated), the length-prefixed text of a
// text property or another request, or the number of a numeric property.
struct HostRequest {
    std::int32_t Code = 0;
    std::int32_t LParam = 0;
    std::int32_t Part = 0;
    std::int32_t Property = 0;
    std::string Text;
};

// An object of the host's table.
struct HostObject {
    platform::Handle Runner = 0;
    std::string InstanceId;
    std::string CommandLine;
    std::string Model;
};

class FakeHost {
public:
    FakeHost();
    ~FakeHost();

    platform::Handle Handle() const { return endpoint_->Handle(); }
    // Closes the window: the host has gone.
    void Close() { endpoint_.reset(); }

    // Sends a notice to the runner of object (1-based); lParam as given and,
    // when blockText is given, that NUL-terminated text in the block first.
    void Notice(int object, protocol::HostNotice code, std::int32_t lParam,
                const std::string* blockText = nullptr);
    // Removes object as the host does: ObjectRemoved to its runner, then
    // ObjectAssigned with its new number to every later object.
    void RemoveObject(int object);
    // Sends WM_CLOSE to the runner of object.
    void CloseRunner(int object);

    // The requests with this code, in arrival order.
    std::vector<HostRequest> RequestsOf(protocol::ThingCommand code) const;

    std::vector<HostRequest> Requests;
    std::vector<HostObject> Objects;
    // The part list every model load answers with.
    std::string PartList = "|disk|digit|obod|";
    // False: heartbeats get no echo (a host that stopped answering).
    bool Echo = true;
    // The next this many heartbeats find the host stalled: it serves nothing
    // for StallMs, then answers without an echo.
    int StalledHeartbeats = 0;
    int StallMs = 0;
    // When set, the instance id every registration is given instead of the host's.
    std::optional<std::string> AssignedId;
    // The most objects the table takes.
    std::size_t Capacity = 100;

private:
    std::int32_t Receive(const platform::Message& message);
    protocol::BlockSpan BlockOf(platform::Handle runner);

    std::unique_ptr<platform::Endpoint> endpoint_;
    std::map<platform::Handle, std::unique_ptr<platform::SharedBlock>> blocks_;
    RandomSource random_;
};

}  // namespace tesmo::runner::test
