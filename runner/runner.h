#pragma once
// The runner: its hidden window, its exchange block, its thing slots and the
// two timers. It registers each thing with the host, has the host load the
// thing's model, and forwards what the host reports about the thing's object
// to the thing.
//
// Object numbers are the host's and change when an earlier object is
// removed: the host sends ObjectRemoved with the old number, then
// ObjectAssigned with the new number to every later object in ascending
// order. Each such number is one less than the object's old one, which is how
// the runner tells which of its things moved.
//
// The runner ends when the host removes its last thing or closes it, when
// the host's process ends, or on a termination signal; in the last two cases
// it first saves every thing's settings, as the host would have asked it to.
// A host that is only slow to answer costs nothing: the runner waits for it
// as long as its process is there.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QTimer>

#include "platform/endpoint.h"
#include "platform/process_watch.h"
#include "platform/shared_block.h"
#include "runner/background_work.h"
#include "runner/heartbeat.h"
#include "runner/host_connection.h"
#include "runner/thing.h"
#include "runner/thing_slot.h"
#include "shared/text/random_text.h"

namespace tesmo::runner {

// Makes the thing of a kind; offload is how the thing hands off work that
// may block.
using ThingFactory = std::function<std::unique_ptr<Thing>(ThingKind, const OffloadWork& offload)>;

struct RunnerOptions {
    // The folder of the shipped data the things read (drawing scripts,
    // pictures), with a trailing "/": the runner's own folder when portable.
    std::string RunnerDir;
    // The folder the things' settings files live in, with a trailing "/";
    // empty: RunnerDir.
    std::string SettingsDir;
    // Empty: the runner's own kinds (MakeKindThing).
    ThingFactory MakeThing;
    // The tick counter in milliseconds; empty: the system's.
    std::function<std::uint32_t()> TickCount;
    // Ends the runner; empty: a quit request to the event loop.
    std::function<void()> Quit;
    // The id of the host's process, which the runner watches; empty: the
    // endpoint layer's answer. nullopt: the process cannot be watched, and an
    // unanswered heartbeat is taken for a host that has gone.
    std::function<std::optional<std::int64_t>(platform::Handle host)> HostProcessId;
};

class Runner {
public:
    explicit Runner(RunnerOptions options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Opens the hidden window and its exchange block. False with the reason
    // in *error.
    bool Open(std::string* error);
    platform::Handle Window() const;

    // The host's control window every request goes to. Starts watching the
    // host's process when its id can be told.
    void BindHost(platform::Handle host);
    // True while the host's process is watched: its end, not the heartbeat,
    // tells that the host has gone.
    bool HostWatched() const { return hostWatch_ != nullptr; }

    // Adds a thing from a command text ("program?model?options?"): takes the
    // next slot (or replaces the last when all are taken), registers the
    // thing and has its model loaded.
    void AddThing(std::string_view commandText);
    // The first thing at start: added, counted as the one live thing, and
    // given its settings from its settings file.
    void AddFirstThing(std::string_view commandText);

    // Asks the host to read its catalogue again.
    void ReloadCatalogue();

    // Writes every served thing's settings to its own settings file, then
    // ends the runner: what happens when the host's process has ended or the
    // runner is told to terminate.
    void SaveSettingsAndEnd();
    // True once the runner has decided to end: it takes no more things.
    bool Ending() const { return ending_; }

    // Starts the heartbeat and the one-second tick.
    void StartTimers();
    // What the timers do; called by the timers, or by a test.
    void HeartbeatTimer();
    void TickTimer();

    // The window procedure.
    std::int32_t Receive(const platform::Message& message);

    int SlotCount() const { return slotCount_; }
    int LiveCount() const { return liveCount_; }
    // Slot 1 to SlotCount().
    const ThingSlot& Slot(int number) const;
    // The slot of an object number; 0 when none.
    int SlotOfObject(std::int32_t object) const;

private:
    void Notice(std::int32_t code, std::int32_t lParam);
    void ObjectAssigned(std::int32_t object);
    void ObjectRemoved(std::int32_t object);
    void SaveSettings(std::int32_t lParam);
    void LoadSettings(std::int32_t lParam);
    void LoadSettingsFile(ThingSlot& slot, const std::string& path);
    std::string SettingsFileOf(const ThingSlot& slot) const;
    ThingSlot* SlotFor(std::int32_t object);
    ThingLink LinkOf(ThingSlot& slot);
    void Offload(const Thing& owner, std::function<void()> job,
                 std::function<void(ThingLink&)> reply);
    std::int32_t ForwardedCommandLine();
    void EndRunner();

    RunnerOptions options_;
    RandomSource random_;
    std::unique_ptr<platform::Endpoint> window_;
    std::unique_ptr<platform::SharedBlock> block_;
    std::unique_ptr<HostConnection> host_;
    std::array<ThingSlot, kThingSlotCount + 1> slots_;  // slot 0 is never used
    // Which thing each slot holds: a reply from background work reaches the
    // thing that asked for it, and not one that took its slot since.
    std::array<std::uint64_t, kThingSlotCount + 1> slotGenerations_{};
    std::uint64_t generations_ = 0;
    int slotCount_ = 0;
    int liveCount_ = 0;
    // The slot being registered: it takes the number the host assigns now.
    int registering_ = 0;
    std::map<std::int32_t, int> objectSlots_;
    Heartbeat heartbeat_;
    std::unique_ptr<platform::ProcessWatch> hostWatch_;
    bool ending_ = false;
    std::unique_ptr<QTimer> heartbeatTimer_;
    std::unique_ptr<QTimer> tickTimer_;
    // Last, so destroyed first: replies still queued are dropped before the
    // slots they would reach.
    BackgroundWork background_;
};

}  // namespace tesmo::runner
