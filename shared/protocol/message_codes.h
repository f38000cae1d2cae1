#pragma once
// Message codes of the thing protocol. Every command and notice travels as a
// WM_USER message whose wParam is one of the codes below; copy-data records and
// the close request use their own message values.

#include "platform/window_messages.h"

#include <cstdint>

namespace tesmo::protocol {

// The numbers themselves are the platform's (platform/window_messages.h); these
// are the names and the signed type the thing protocol uses for them.
// Message value of every command and notice; the code travels in wParam.
inline constexpr std::int32_t WM_USER = std::int32_t(platform::kWmUser);
// Message value of the close request the host sends to a runner window.
inline constexpr std::int32_t WM_CLOSE = std::int32_t(platform::kWmClose);
// Message value of a copy-data record (runner to host only).
inline constexpr std::int32_t WM_COPYDATA = std::int32_t(platform::kWmCopyData);

// Requests a thing runner sends to the host's control window.
enum class ThingCommand : std::int32_t {
    // Announces a new thing; the host answers with ObjectAssigned.
    RegisterThing = 1,
    // Asks the host to load a model file into its newest object; answered by PartList.
    LoadThingModel = 101,
    // Appends a new cube, plane or dummy cube part to an object.
    CreatePart = 103,
    // Reads one property of a part into the block.
    GetPartProperty = 104,
    // Changes one property of a part.
    SetPartProperty = 105,
    // Removes a part and its children.
    DeletePart = 106,
    // Has the host load a view file shortly after the call.
    LoadViewFile = 1009,
    // Fills the configuration dialog's option grid with a settings page.
    ShowSettingsPage = 1012,
    // Sets the lowest and highest camera height of the object's area window.
    SetCameraHeightLimits = 1016,
    // Opens a small window that looks closely at one part.
    OpenCloseUpWindow = 1019,
    // Opens a file, folder or address with the desktop's default program.
    ShellOpenFile = 1020,
    // Liveness probe; the host echoes the token with HeartbeatEcho.
    Heartbeat = 1021,
    // Creates a further area window (or shows the current one when all exist).
    NewAreaWindow = 1024,
    // The same request under its second code; when all windows exist it shows the last one.
    NewAreaWindowShowLast = 2,
    // Has the host read the installed-objects catalogue again.
    ReloadCatalogue = 1025,
    // Moves a part under another part of the same object.
    ReparentPart = 1027,
    // Shows the desktop session's shut-down prompt.
    ShowShutdownDialog = 1029,
    // Chooses the part that the next ScriptText record paints.
    SelectPaintTarget = 1030,
    // Runs a drawing-script file and paints the result onto a part.
    PaintScriptFile = 1031,
    // Turns a picture name ("Randomize", "Desktop Wallpaper", a file) into a file path.
    ResolvePictureName = 1035,
};

// Notices the host sends to the runner window of an object.
enum class HostNotice : std::int32_t {
    // The object was removed; sent before the later objects are renumbered.
    ObjectRemoved = 6,
    // Gives a thing its object number (and, on registration, its instance id).
    ObjectAssigned = 1000,
    // Carries the names of the loaded model's parts.
    PartList = 1001,
    // Left button pressed on a part.
    PartPressed = 1002,
    // Right button pressed on a part.
    PartRightPressed = 1003,
    // Left button released over a part.
    PartReleased = 1004,
    // Right button released over a part.
    PartRightReleased = 1005,
    // Pointer moved over a part.
    PartHovered = 1007,
    // The user asked for the thing's settings; answered by ShowSettingsPage.
    SettingsRequested = 1008,
    // A view is being saved: the thing writes its settings file.
    SaveThingSettings = 1010,
    // A view or catalogue entry is being loaded: the thing reads its settings file.
    LoadThingSettings = 1011,
    // The configuration dialog's values for the open settings page.
    SettingsApplied = 1014,
    // The "Action" item of the object menu was chosen on a part.
    PartAction = 1015,
    // Left double click on a part, right after its PartPressed.
    PartDoubleClicked = 1017,
    // Right double click on a part, right after its PartRightPressed.
    PartRightDoubleClicked = 1018,
    // Answer to Heartbeat, carrying its token.
    HeartbeatEcho = 1022,
    // The skin was changed while a settings page was open.
    SkinChanged = 1023,
    // A character typed in an area window.
    KeyTyped = 1026,
    // Demo mode was switched on in the object's area window.
    DemoStarted = 1033,
    // Demo mode was switched off in the object's area window.
    DemoStopped = 1034,
};

// Requests one runner process sends to another.
enum class RunnerCommand : std::int32_t {
    // Hands a second runner's command line to the runner already running (lParam 0).
    ForwardCommandLine = 2,
};

// Kinds of copy-data record, carried in dwData.
enum class CopyDataKind : std::uint32_t {
    // Model text sent instead of a model file path; answered by PartList.
    ModelText = 2,
    // Drawing-script text painted onto the part chosen by SelectPaintTarget.
    ScriptText = 3,
};

// The wire value of a code.
constexpr std::int32_t CodeValue(ThingCommand code) {
    return static_cast<std::int32_t>(code);
}
constexpr std::int32_t CodeValue(HostNotice code) {
    return static_cast<std::int32_t>(code);
}
constexpr std::int32_t CodeValue(RunnerCommand code) {
    return static_cast<std::int32_t>(code);
}

}  // namespace tesmo::protocol
