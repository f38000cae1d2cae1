/*
 * Runs up to kThingSlotCount things behind one window and one exchange block. Open makes both,
 * BindHost ties them to a host, and only then may things be added. AddThing fills a slot and
 * registers it; the host answers from inside that send, so Receive and Notice run nested within
 * the runner's own requests. Slots count from 1, and objectSlots_ leads from the host's object
 * number back to the slot, so it has to change together with each slot's Object. The runner ends
 * when the last live thing is removed, the heartbeat gives up, the host's process ends or its
 * window is closed.
 */
#include "runner/runner.h"

#include <cassert>
#include <utility>

#include "platform/tick.h"
#include "platform/window_messages.h"
#include "runner/command_text.h"
#include "runner/kind_things.h"
#include "runner/settings_files.h"
#include "runner/start_up.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/endpoint_names.h"
#include "shared/protocol/message_codes.h"
#include "shared/protocol/packed_param.h"
#include "shared/protocol/settings_page.h"

namespace tesmo::runner {

namespace {

using protocol::HostNotice;
using protocol::ThingCommand;

// Longest instance id taken from the host.
constexpr std::size_t kLongestInstanceId = 255;

// An instance id is part of a file name, so only what the host's own rule
// gives is taken: letters and digits.
bool UsableInstanceId(std::string_view id) {
    // A length of exactly 255 is still taken; an empty id is not.
    if (id.empty() || id.size() > kLongestInstanceId) {
        return false;
    }
    for (const char c : id) {
        // The ranges are spelled out so that the answer does not depend on the locale. Dots,
        // slashes and accented letters all fail, which keeps the id from altering the path it
        // becomes part of.
        const bool letterOrDigit =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

}  // namespace

Runner::Runner(RunnerOptions options) : options_(std::move(options)), random_(FreshRandomSource()) {
    // Hooks the caller left empty get their working versions. The default factory keeps its own
    // copy of the folder and ignores the offload function, as the plain things do no background
    // work.
    if (!options_.MakeThing) {
        options_.MakeThing = [dir = options_.RunnerDir](ThingKind kind, const OffloadWork&) {
            return MakeKindThing(kind, dir);
        };
    }
    if (!options_.TickCount) {
        options_.TickCount = [] { return platform::TickCount(); };
    }
    if (!options_.Quit) {
        options_.Quit = [] { platform::PostQuit(0); };
    }
    if (!options_.HostProcessId) {
        options_.HostProcessId = platform::PeerProcessId;
    }
}

Runner::~Runner() = default;

bool Runner::Open(std::string* error) {
    window_ = platform::Endpoint::Open(
        protocol::kRunnerWindowClass, protocol::kRunnerWindowTitle,
        [this](const platform::Message& message) { return Receive(message); }, error);
    if (!window_) {
        return false;
    }
    // The block is made for the window's handle, so the window comes first. If the block fails the
    // window is dropped too, and Window() gives 0 again.
    block_ = platform::SharedBlock::Create(window_->Handle(), error);
    if (!block_) {
        window_.reset();
        return false;
    }
    return true;
}

platform::Handle Runner::Window() const {
    return window_ ? window_->Handle() : 0;
}

void Runner::BindHost(platform::Handle host) {
    assert(block_ && "Runner::BindHost: Open the runner first");
    host_ = std::make_unique<HostConnection>(host, window_->Handle(),
                                             protocol::BlockAt(block_->Data()), block_->TurnWord());
    // The watch on an earlier host goes before the new one is set up, so the old process ending
    // cannot end this runner.
    hostWatch_.reset();
    if (const std::optional<std::int64_t> pid = options_.HostProcessId(host)) {
        hostWatch_ = platform::ProcessWatch::Start(*pid, [this] {
            // A runner ending anyway has had its say from the host already.
            if (!ending_) {
                SaveSettingsAndEnd();
            }
        });
    }
    // Also told when there is no watch, because the heartbeat is then the only sign that the host
    // is gone.
    heartbeat_.SetHostWatched(hostWatch_ != nullptr);
}

const ThingSlot& Runner::Slot(int number) const {
    assert(number >= 1 && number <= slotCount_ && "Runner::Slot: number of a slot in use");
    return slots_[static_cast<std::size_t>(number)];
}

int Runner::SlotOfObject(std::int32_t object) const {
    const auto found = objectSlots_.find(object);
    return found == objectSlots_.end() ? 0 : found->second;
}

ThingSlot* Runner::SlotFor(std::int32_t object) {
    const int number = SlotOfObject(object);
    // A pointer from here always has a thing behind it, so callers test only for null.
    if (number == 0 || !slots_[static_cast<std::size_t>(number)].Thing) {
        return nullptr;
    }
    return &slots_[static_cast<std::size_t>(number)];
}

ThingLink Runner::LinkOf(ThingSlot& slot) {
    return ThingLink(*host_, slot.Object);
}

// Runs a job in the background and hands its result to the thing that asked. The owner is
// identified by slot number and generation, not by a kept pointer, since it may be gone when the
// reply is due.
void Runner::Offload(const Thing& owner, std::function<void()> job,
                     std::function<void(ThingLink&)> reply) {
    int number = 0;
    for (int candidate = 1; candidate <= slotCount_; ++candidate) {
        if (slots_[static_cast<std::size_t>(candidate)].Thing.get() == &owner) {
            number = candidate;
            break;
        }
    }
    // An owner in no slot has its job dropped unrun. This includes a thing still in its
    // constructor, as AddThing stores it only after MakeThing returns.
    if (number == 0) {
        return;
    }
    const std::uint64_t generation = slotGenerations_[static_cast<std::size_t>(number)];
    background_.Run(std::move(job), [this, number, generation, reply = std::move(reply)] {
        ThingSlot& slot = slots_[static_cast<std::size_t>(number)];
        // A job begun at generation 5 gets no reply once its slot has been refilled at generation
        // 6. An object number of 0 also stops it, as the link would have nothing to address.
        if (ending_ || !host_ || slotGenerations_[static_cast<std::size_t>(number)] != generation ||
            !slot.Thing || slot.Object == 0) {
            return;
        }
        // Sent by the runner on its own, as on a tick: a stuck host must not
        // hold it.
        host_->BoundSends(platform::kBoundedSendMs);
        ThingLink link = LinkOf(slot);
        reply(link);
        // Without this, later answers to the host's notices would stay bounded, and would fail at
        // once if a send here had given up.
        host_->UnboundSends();
    });
}

void Runner::AddThing(std::string_view commandText) {
    assert(host_ && "Runner::AddThing: bind the host first");
    // When all slots are in use the count stays put, so the last slot is used again and its former
    // thing is replaced.
    if (slotCount_ < kThingSlotCount) {
        ++slotCount_;
    }
    const int number = slotCount_;
    ThingSlot& slot = slots_[static_cast<std::size_t>(number)];
    // A replaced thing's object stays with the host, but its notices no
    // longer reach a thing: the slot's new thing starts afresh.
    if (slot.Object != 0) {
        objectSlots_.erase(slot.Object);
    }
    const ClassifiedCommand command = ClassifyCommandLine(commandText);
    slot.Object = 0;
    slot.InstanceId.clear();
    slot.StartTick = options_.TickCount();
    slot.Kind = command.Kind;
    // The number is never reused by a later thing, so replies still due to the replaced one are
    // recognised as stale.
    slotGenerations_[static_cast<std::size_t>(number)] = ++generations_;
    slot.Thing =
        options_.MakeThing(command.Kind, [this](const Thing& owner, std::function<void()> job,
                                                std::function<void(ThingLink&)> reply) {
            Offload(owner, std::move(job), std::move(reply));
        });

    // Marks the slot for the ObjectAssigned notice that comes back inside the next call. It is
    // cleared straight afterwards, because a notice outside registration means renumbering.
    registering_ = number;
    host_->RegisterThing(RegistrationText(command.CommandText));
    registering_ = 0;

    // Without an object number (the host's table is full, or it is gone) the
    // model would land in whatever object the host made last.
    if (slot.Object == 0) {
        return;
    }
    // The desktop has no model file, yet the load request is still sent, with an empty name.
    const std::string model =
        command.Kind == ThingKind::Desktop ? std::string() : ModelFileName(command.CommandText);
    host_->LoadThingModel(slot.Object, model);
}

void Runner::AddFirstThing(std::string_view commandText) {
    AddThing(commandText);
    liveCount_ = 1;
    ThingSlot& first = slots_[1];
    // The runner loads the first thing's file itself; things added through ForwardedCommandLine
    // get theirs when the host sends LoadThingSettings.
    if (first.Thing && first.Object != 0) {
        LoadSettingsFile(first, SettingsFileOf(first));
    }
}

void Runner::ReloadCatalogue() {
    host_->Send(ThingCommand::ReloadCatalogue, 0);
}

void Runner::StartTimers() {
    // The timers need a running event loop. Their handlers capture this, which holds because the
    // runner owns both timers.
    heartbeatTimer_ = std::make_unique<QTimer>();
    heartbeatTimer_->setInterval(kHeartbeatIntervalMs);
    QObject::connect(heartbeatTimer_.get(), &QTimer::timeout, [this] { HeartbeatTimer(); });
    heartbeatTimer_->start();
    tickTimer_ = std::make_unique<QTimer>();
    tickTimer_->setInterval(1000);
    QObject::connect(tickTimer_.get(), &QTimer::timeout, [this] { TickTimer(); });
    tickTimer_->start();
}

void Runner::HeartbeatTimer() {
    // The heartbeat only decides; the waiting, quitting or sending is done here.
    switch (heartbeat_.OnTimer(options_.TickCount(), random_)) {
        case Heartbeat::Step::Wait:
            break;
        case Heartbeat::Step::Quit:
            EndRunner();
            break;
        case Heartbeat::Step::SendProbe: {
            // The probe names a thing the host still holds, so that its echo
            // comes back to this runner and not to another object's program.
            std::int32_t object = 0;
            for (int number = 1; number <= slotCount_; ++number) {
                if (slots_[static_cast<std::size_t>(number)].Object != 0) {
                    object = slots_[static_cast<std::size_t>(number)].Object;
                    break;
                }
            }
            // The object number shares the packed parameter with the token and must fit in 16
            // bits, so 65535 is sent and 65536 is not. When no thing holds an object, the probe
            // goes out with 0.
            if (host_ && object >= 0 && object <= 0xFFFF) {
                // A host that is alive but stuck must not hold the runner:
                // the send gives up, and the probe stays unanswered (which
                // ends the runner only where the host's process cannot be
                // watched).
                host_->SendWithin(
                    ThingCommand::Heartbeat,
                    protocol::PackParam(static_cast<std::uint32_t>(object), heartbeat_.Token()),
                    platform::kBoundedSendMs);
            }
            break;
        }
    }
}

void Runner::TickTimer() {
    if (!host_) {
        return;
    }
    // Read once, so all things in this round measure from the same moment. A thing started at 2000
    // gets 3000 when the count is 5000.
    const std::uint32_t now = options_.TickCount();
    // A stuck host costs a tick one bounded wait at most.
    host_->BoundSends(platform::kBoundedSendMs);
    for (int number = 1; number <= slotCount_; ++number) {
        ThingSlot& slot = slots_[static_cast<std::size_t>(number)];
        // Checked slot by slot as the loop goes, because an earlier thing's requests can let in a
        // notice that removes or renumbers a later one.
        if (slot.Thing && slot.Object != 0) {
            ThingLink link = LinkOf(slot);
            slot.Thing->Tick(link, now - slot.StartTick);
        }
    }
    host_->UnboundSends();
}

// Used when the host's process has ended, so it sends no requests and writes each thing to its
// default file.
void Runner::SaveSettingsAndEnd() {
    for (int number = 1; number <= slotCount_; ++number) {
        const ThingSlot& slot = slots_[static_cast<std::size_t>(number)];
        // A thing whose object the host removed is no longer shown; its file
        // keeps what was saved while it was.
        if (slot.Thing && slot.Object != 0 && slot.Thing->HasSettings()) {
            WriteSettingsFile(SettingsFileOf(slot), slot.Thing->SettingsFileLines());
        }
    }
    EndRunner();
}

void Runner::EndRunner() {
    // Set before quitting, so that messages and replies still arriving find the runner closing:
    // offloaded replies are dropped and new things refused.
    ending_ = true;
    options_.Quit();
}

std::int32_t Runner::Receive(const platform::Message& message) {
    switch (message.msg) {
        case platform::kWmClose:
        case platform::kWmQuit:
        case platform::kWmDestroy:
            EndRunner();
            return 0;
        case platform::kWmUser:
            // Before BindHost there is no block view to read from, so host messages are answered
            // with 0 and ignored.
            if (!host_) {
                return 0;
            }
            // Handled apart from the notices because its sender needs the returned answer to know
            // whether the thing was taken over.
            if (message.wParam ==
                protocol::CodeValue(protocol::RunnerCommand::ForwardCommandLine)) {
                return ForwardedCommandLine();
            }
            Notice(message.wParam, message.lParam);
            return 0;
        default:
            return 0;
    }
}

std::int32_t Runner::ForwardedCommandLine() {
    // The thing would go down with this runner; the second program serves it
    // itself once this one has gone.
    if (ending_) {
        return kHandOverRefused;
    }
    // Counted before registration: if the only other thing is removed while AddThing is waiting,
    // the count goes from 2 to 1 and the runner stays.
    ++liveCount_;
    // The text is read out before AddThing puts its own registration into the same block.
    AddThing(protocol::ReadForwardedCommandLine(host_->Block()));
    return kHandOverAccepted;
}

// Sorts notices into two groups. Those in the first switch read lParam in their own ways; the rest
// share one packing of object and low word, so they are decoded once and dropped if no thing here
// has that object.
void Runner::Notice(std::int32_t code, std::int32_t lParam) {
    const protocol::BlockSpan block = host_->Block();
    switch (static_cast<HostNotice>(code)) {
        case HostNotice::ObjectRemoved:
            ObjectRemoved(lParam);
            return;
        case HostNotice::ObjectAssigned:
            ObjectAssigned(lParam);
            return;
        case HostNotice::PartList:
            if (ThingSlot* slot = SlotFor(lParam)) {
                // Copied out before the thing is called, since its requests overwrite the block.
                const std::string partList = protocol::ReadCText(block);
                ThingLink link = LinkOf(*slot);
                slot->Thing->PartListArrived(link, partList);
            }
            return;
        case HostNotice::HeartbeatEcho:
            heartbeat_.OnEcho(protocol::ParamLow(lParam));
            return;
        case HostNotice::SaveThingSettings:
            SaveSettings(lParam);
            return;
        case HostNotice::LoadThingSettings:
            LoadSettings(lParam);
            return;
        default:
            break;
    }
    ThingSlot* slot = SlotFor(protocol::ParamObject(lParam));
    if (!slot) {
        return;
    }
    const std::int32_t low = protocol::ParamLow(lParam);
    ThingLink link = LinkOf(*slot);
    switch (static_cast<HostNotice>(code)) {
        case HostNotice::PartPressed:
            slot->Thing->PartPressed(link, low);
            break;
        case HostNotice::PartReleased:
            slot->Thing->PartReleased(link, low);
            break;
        case HostNotice::PartDoubleClicked:
            slot->Thing->PartDoubleClicked(link, low);
            break;
        case HostNotice::KeyTyped:
            slot->Thing->KeyTyped(link, low);
            break;
        case HostNotice::SkinChanged:
            slot->Thing->SkinChanged(link, protocol::ReadCText(block));
            break;
        case HostNotice::SettingsRequested:
            // A kind without settings answers with the empty page.
            host_->ShowSettingsPage(lParam, slot->Thing->SettingsPage());
            break;
        case HostNotice::SettingsApplied:
            slot->Thing->SettingsApplied(link,
                                         protocol::ParseSettingsValues(protocol::ReadCText(block)));
            break;
        default:
            break;
    }
}

void Runner::ObjectAssigned(std::int32_t object) {
    // An invalid number leaves the slot's Object at 0, which AddThing takes as a failed
    // registration.
    if (object <= 0) {
        return;
    }
    int number = registering_;
    if (number != 0) {
        ThingSlot& slot = slots_[static_cast<std::size_t>(number)];
        // The id is taken once and kept through later numbers, as the settings file is named after
        // it. An unusable id leaves it empty.
        if (slot.InstanceId.empty()) {
            const std::string id = protocol::ReadCText(host_->Block());
            if (UsableInstanceId(id)) {
                slot.InstanceId = id;
            }
        }
    } else {
        // Renumbering after a removal: the thing that had the next number.
        number = SlotOfObject(object + 1);
        // No slot here had the next number, so the notice concerns no thing of this runner.
        if (number == 0) {
            return;
        }
        // After object 4 goes, the notice for 4 moves the entry from 5 to 4. Notices must come in
        // rising order: moving 6 to 5 first would overwrite the entry still needed for 5.
        objectSlots_.erase(object + 1);
    }
    ThingSlot& slot = slots_[static_cast<std::size_t>(number)];
    slot.Object = object;
    objectSlots_[object] = number;
    if (slot.Thing) {
        ThingLink link = LinkOf(slot);
        slot.Thing->Assigned(link);
    }
}

void Runner::ObjectRemoved(std::int32_t object) {
    // The thing stays in its slot with Object 0, which keeps it out of ticks, saves and notices.
    if (ThingSlot* slot = SlotFor(object)) {
        slot->Thing->Removed();
        slot->Object = 0;
        objectSlots_.erase(object);
    }
    // Lowered even when no slot matches, because a thing replaced in a full table was counted too
    // and its object can still be removed later.
    if (liveCount_ > 0) {
        --liveCount_;
    }
    if (liveCount_ == 0) {
        EndRunner();
    }
}

std::string Runner::SettingsFileOf(const ThingSlot& slot) const {
    // Without a settings folder of its own, the runner keeps the files in its program folder.
    return DefaultSettingsFile(
        options_.SettingsDir.empty() ? options_.RunnerDir : options_.SettingsDir, slot.Kind,
        slot.InstanceId);
}

void Runner::SaveSettings(std::int32_t lParam) {
    const protocol::SettingsTarget target = protocol::ReadSettingsParam(lParam);
    ThingSlot* slot = SlotFor(target.object);
    // Kinds without settings stop here, so no empty file is written for them.
    if (!slot || !slot->Thing->HasSettings()) {
        return;
    }
    // A file the host names is used as it is: it is only ever opened, never
    // handed to a shell or another program.
    const std::string path =
        target.withFile ? protocol::ReadPText(host_->Block()) : SettingsFileOf(*slot);
    WriteSettingsFile(path, slot->Thing->SettingsFileLines());
}

void Runner::LoadSettings(std::int32_t lParam) {
    const protocol::SettingsTarget target = protocol::ReadSettingsParam(lParam);
    ThingSlot* slot = SlotFor(target.object);
    if (!slot) {
        return;
    }
    // As in SaveSettings, the host's file name is in the block only when the parameter says so;
    // otherwise the thing's default file is read.
    LoadSettingsFile(*slot,
                     target.withFile ? protocol::ReadPText(host_->Block()) : SettingsFileOf(*slot));
}

void Runner::LoadSettingsFile(ThingSlot& slot, const std::string& path) {
    if (!slot.Thing->HasSettings()) {
        return;
    }
    const auto lines = ReadSettingsFile(path);
    // A file that cannot be read leaves the thing as it is: SettingsFileLoaded is not called and
    // nothing is sent.
    if (!lines) {
        return;
    }
    ThingLink link = LinkOf(slot);
    slot.Thing->SettingsFileLoaded(link, *lines);
}

}  // namespace tesmo::runner
