/*
 * Answers a runner's requests inside the test process. Each message to the endpoint arrives in
 * Receive, which records it and, for registrations, model loads and heartbeats, may send a notice
 * back before it returns. Texts travel through the runner's own shared block, which BlockOf opens,
 * so a request's text has to be read before an answer overwrites it. Objects is the table behind
 * the 1-based object numbers: a number is an index plus one and shifts when an earlier entry goes.
 * Notice, RemoveObject and CloseRunner let a test act for the host through the same table.
 */
#include "fake_host.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/window_messages.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/endpoint_names.h"
#include "shared/protocol/instance_id.h"
#include "shared/protocol/packed_param.h"
#include "shared/protocol/property_codes.h"

namespace tesmo::runner::test {

using protocol::HostNotice;
using protocol::ThingCommand;

FakeHost::FakeHost() : random_(FreshRandomSource()) {
    std::string error;
    // The handler captures this, so the object must stay where it is while the endpoint is open.
    // By now random_ is initialized, so a registration can use it from the first message on.
    endpoint_ = platform::Endpoint::Open(
        protocol::kHostWindowClass, protocol::kHostWindowTitle,
        [this](const platform::Message& message) { return Receive(message); }, &error);
    if (!endpoint_) {
        throw std::runtime_error("FakeHost: " + error);
    }
}

FakeHost::~FakeHost() = default;

protocol::BlockSpan FakeHost::BlockOf(platform::Handle runner) {
    // A failed open leaves a null entry behind, so the next call for that runner tries again
    // instead of finding a broken block.
    auto& block = blocks_[runner];
    if (!block) {
        block = platform::SharedBlock::Open(runner);
        if (!block) {
            throw std::runtime_error("FakeHost: no block for runner " + std::to_string(runner));
        }
    }
    return protocol::BlockAt(block->Data());
}

std::int32_t FakeHost::Receive(const platform::Message& message) {
    if (message.msg != platform::kWmUser) {
        // Any other message is kept with its message number in Code and no text.
        Requests.push_back({static_cast<std::int32_t>(message.msg), message.lParam, 0, 0, {}});
        return 0;
    }
    HostRequest request{message.wParam, message.lParam, 0, 0, {}};
    const auto code = static_cast<ThingCommand>(message.wParam);
    // Returns 0 for a number outside the table: with two objects, 2 gives the runner of
    // Objects[1], while 0 and 3 give 0.
    const auto objectRunner = [this](std::int32_t object) -> platform::Handle {
        return object >= 1 && static_cast<std::size_t>(object) <= Objects.size()
                   ? Objects[static_cast<std::size_t>(object - 1)].Runner
                   : 0;
    };
    switch (code) {
        case ThingCommand::RegisterThing: {
            // Here lParam is the runner's window, since the thing has no object number yet.
            const protocol::BlockSpan block = BlockOf(message.lParam);
            request.Text = protocol::ReadCText(block);
            Requests.push_back(request);
            // A refused registration is already recorded, but gets no number and leaves the block
            // as it was.
            if (Objects.size() >= Capacity) {
                return 0;
            }
            const protocol::Registration registration =
                protocol::SplitInstanceId(request.Text, random_);
            const std::string id = AssignedId.value_or(registration.instanceId);
            // The entry must be in the table before the notice goes out: its size is the new
            // number, and a model load for that number is looked up here.
            Objects.push_back({message.lParam, id, registration.commandLine, {}});
            protocol::WriteCText(block, id);
            platform::SendMessage(message.lParam, platform::kWmUser,
                                  protocol::CodeValue(HostNotice::ObjectAssigned),
                                  static_cast<std::int32_t>(Objects.size()));
            return 0;
        }
        case ThingCommand::LoadThingModel: {
            const platform::Handle runner = objectRunner(message.lParam);
            if (runner == 0) {
                Requests.push_back(request);
                return 0;
            }
            const protocol::BlockSpan block = BlockOf(runner);
            request.Text = protocol::ReadCText(block);
            Requests.push_back(request);
            // Kept before the notice, so the model is known by the time the runner handles its
            // part list.
            Objects[static_cast<std::size_t>(message.lParam - 1)].Model = request.Text;
            protocol::WriteCText(block, PartList);
            platform::SendMessage(runner, platform::kWmUser,
                                  protocol::CodeValue(HostNotice::PartList), message.lParam);
            return 0;
        }
        case ThingCommand::Heartbeat: {
            Requests.push_back(request);
            if (StalledHeartbeats > 0) {
                --StalledHeartbeats;
                // Sleeps on the serving thread, so other requests wait as well. The heartbeat
                // itself was recorded before the stall.
                std::this_thread::sleep_for(std::chrono::milliseconds(StallMs));
                return 0;
            }
            const platform::Handle runner = objectRunner(protocol::ParamObject(message.lParam));
            if (Echo && runner != 0) {
                platform::SendMessage(runner, platform::kWmUser,
                                      protocol::CodeValue(HostNotice::HeartbeatEcho),
                                      protocol::ParamLow(message.lParam));
            }
            return 0;
        }
        default:
            break;
    }
    // These two requests pack the object number with a second value; the others that get here
    // carry it bare in lParam.
    const platform::Handle runner =
        objectRunner(code == ThingCommand::ShowSettingsPage || code == ThingCommand::PaintScriptFile
                         ? protocol::ParamObject(message.lParam)
                         : message.lParam);
    if (runner != 0) {
        const protocol::BlockSpan block = BlockOf(runner);
        switch (code) {
            case ThingCommand::SetPartProperty: {
                const protocol::PropertyRequest head = protocol::ReadPropertyRequest(block);
                request.Part = head.part;
                request.Property = static_cast<std::int32_t>(head.code);
                request.Text = protocol::IsTextProperty(head.code)
                                   ? protocol::ReadPropertySetText(block)
                                   : std::to_string(protocol::ReadPropertyValue(block));
                break;
            }
            case ThingCommand::ShowSettingsPage:
                request.Text = protocol::ReadCText(block);
                break;
            case ThingCommand::ResolvePictureName:
                // Names no file: things then fall back to their plain look.
                request.Text = protocol::ReadPText(block);
                protocol::WritePText(block, "");
                break;
            case ThingCommand::PaintScriptFile:
            case ThingCommand::ShellOpenFile:
                request.Text = protocol::ReadPText(block);
                break;
            default:
                break;
        }
    }
    Requests.push_back(request);
    return 0;
}

// An object number outside the table throws from at(), 0 included, since it wraps to a huge index.
// A null blockText leaves the block's present text in place.
void FakeHost::Notice(int object, HostNotice code, std::int32_t lParam,
                      const std::string* blockText) {
    const platform::Handle runner = Objects.at(static_cast<std::size_t>(object - 1)).Runner;
    if (blockText) {
        protocol::WriteCText(BlockOf(runner), *blockText);
    }
    platform::SendMessage(runner, platform::kWmUser, protocol::CodeValue(code), lParam);
}

void FakeHost::RemoveObject(int object) {
    // Must come before the erase, because Notice finds the runner through the table entry.
    Notice(object, HostNotice::ObjectRemoved, object);
    Objects.erase(Objects.begin() + (object - 1));
    // After the erase the next object sits at the removed one's index: with 2 of 3 removed, the
    // former object 3 is at index 1 and is told 2.
    for (std::size_t later = static_cast<std::size_t>(object - 1); later < Objects.size();
         ++later) {
        platform::SendMessage(Objects[later].Runner, platform::kWmUser,
                              protocol::CodeValue(HostNotice::ObjectAssigned),
                              static_cast<std::int32_t>(later + 1));
    }
}

void FakeHost::CloseRunner(int object) {
    platform::SendMessage(Objects.at(static_cast<std::size_t>(object - 1)).Runner,
                          platform::kWmClose, 0, 0);
}

std::vector<HostRequest> FakeHost::RequestsOf(ThingCommand code) const {
    std::vector<HostRequest> found;
    for (const HostRequest& request : Requests) {
        if (request.Code == protocol::CodeValue(code)) {
            found.push_back(request);
        }
    }
    return found;
}

}  // namespace tesmo::runner::test
