#pragma once
// A thing: the behaviour of one interactive object of the host's scene. The
// runner keeps each thing in a slot and forwards to it what the host reports
// about its object. Every call gets a ThingLink addressed to the thing's
// current object number, through which the thing sends its requests.
//
// The default of every call is to do nothing, so a kind overrides only what
// it reacts to.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runner/host_requests.h"
#include "runner/thing_kind.h"

namespace tesmo::runner {

class Thing {
public:
    virtual ~Thing() = default;

    virtual ThingKind Kind() const = 0;

    // The host gave the thing its object number (first at registration, again
    // after an earlier object was removed).
    virtual void Assigned(ThingLink&) {}
    // The model is loaded; partList names its parts ("|disk|digit|obod|", see
    // FindPart). The thing finds its parts and sets them up.
    virtual void PartListArrived(ThingLink&, std::string_view /*partList*/) {}

    virtual void PartPressed(ThingLink&, std::int32_t /*part*/) {}
    virtual void PartReleased(ThingLink&, std::int32_t /*part*/) {}
    virtual void PartDoubleClicked(ThingLink&, std::int32_t /*part*/) {}
    // A character (0..255) typed in the thing's area window.
    virtual void KeyTyped(ThingLink&, std::int32_t /*character*/) {}
    // The skin of the area windows changed while the thing's settings page was open.
    virtual void SkinChanged(ThingLink&, std::string_view /*skin*/) {}
    // Once a second. ticksSinceStart: milliseconds since the thing was added.
    virtual void Tick(ThingLink&, std::uint32_t /*ticksSinceStart*/) {}

    // Settings. A kind without settings keeps these defaults: no file, an
    // empty page.
    virtual bool HasSettings() const { return false; }
    // The lines of the thing's settings file.
    virtual std::vector<std::string> SettingsFileLines() const { return {}; }
    // Takes the lines of a settings file and applies them to the model.
    virtual void SettingsFileLoaded(ThingLink&, const std::vector<std::string>& /*lines*/) {}
    // The settings page shown in the host's configuration dialog.
    virtual std::string SettingsPage() const { return {}; }
    // Takes the values the user confirmed, one per setting in page order
    // (fewer when the host sent fewer), and applies them.
    virtual void SettingsApplied(ThingLink&, const std::vector<std::string>& /*values*/) {}

    // The host removed the thing's object; nothing more will reach it.
    virtual void Removed() {}
};

}  // namespace tesmo::runner
