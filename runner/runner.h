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

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <QTimer>

#include "platform/endpoint.h"
#include "platform/shared_block.h"
#include "runner/heartbeat.h"
#include "runner/host_connection.h"
#include "runner/thing.h"
#include "runner/thing_slot.h"
#include "shared/text/random_text.h"

namespace tesmo::runner {

// Makes the thing of a kind.
using ThingFactory = std::function<std::unique_ptr<Thing>(ThingKind)>;

struct RunnerOptions {
    // The runner's folder, with a trailing "/"; settings files live there.
    std::string RunnerDir;
    // Empty: the runner's own kinds (MakeKindThing).
    ThingFactory MakeThing;
    // The tick counter in milliseconds; empty: the system's.
    std::function<std::uint32_t()> TickCount;
    // Ends the runner; empty: a quit request to the event loop.
    std::function<void()> Quit;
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

    // The host's control window every request goes to.
    void BindHost(platform::Handle host);

    // Adds a thing from a command text ("program?model?options?"): takes the
    // next slot (or replaces the last when all are taken), registers the
    // thing and has its model loaded.
    void AddThing(std::string_view commandText);
    // The first thing at start: added, counted as the one live thing, and
    // given its settings from its settings file.
    void AddFirstThing(std::string_view commandText);

    // Asks the host to read its catalogue again.
    void ReloadCatalogue();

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
    void EndRunner();

    RunnerOptions options_;
    RandomSource random_;
    std::unique_ptr<platform::Endpoint> window_;
    std::unique_ptr<platform::SharedBlock> block_;
    std::unique_ptr<HostConnection> host_;
    std::array<ThingSlot, kThingSlotCount + 1> slots_;  // slot 0 is never used
    int slotCount_ = 0;
    int liveCount_ = 0;
    // The slot being registered: it takes the number the host assigns now.
    int registering_ = 0;
    std::map<std::int32_t, int> objectSlots_;
    Heartbeat heartbeat_;
    std::unique_ptr<QTimer> heartbeatTimer_;
    std::unique_ptr<QTimer> tickTimer_;
};

}  // namespace tesmo::runner
