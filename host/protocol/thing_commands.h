#pragma once
// The host's answer to every command a thing sends to the control window:
// registration and model loading, parts and their properties, painting,
// windows, views and liveness. The handlers run on the GUI thread, may send
// notices back to the thing inside the same call, and skip any request that
// names an object or part the table does not hold.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/protocol/part_properties.h"
#include "platform/endpoint.h"

namespace tesmo::scene3d {
class Node;
}

namespace tesmo {

struct HostContext;
struct ObjectRecord;
struct PartRecord;

// What the commands need of the area windows, the configuration dialog and
// the desktop. Unset entries are skipped.
struct ThingCommandWindows {
    // Points the camera of an area window at a node (a new object's root).
    std::function<void(int areaIndex, scene3d::Node* target)> setCameraTarget;
    // The lowest and highest camera height of an area window.
    std::function<void(int areaIndex, float lowest, float highest)> setCameraHeightLimits;
    // Creates a further area window; when all exist shows the last one
    // (showLastWhenFull) or the current one.
    std::function<void(bool showLastWhenFull)> newAreaWindow;
    // Opens the close-up window looking at a part (nullptr: none named);
    // returns when the user closed it.
    std::function<void(ObjectRecord* object, PartRecord* part)> openCloseUpWindow;
    // The catalogue was read again: the objects bars follow.
    std::function<void()> catalogueReloaded;
    // Fills the configuration dialog with a settings page and shows it.
    std::function<void(const std::string& page)> showSettingsPage;
    // Shows the desktop's shut-down prompt.
    std::function<void()> showShutdownDialog;
    // Opens a file, folder or address with the desktop's default program.
    std::function<void(const std::string& target)> shellOpen;
    // Reads the catalogue again.
    std::function<void()> reloadCatalogue;
};

// The painting the commands hand on. Unset entries are skipped.
struct ThingCommandPainting {
    // Runs a drawing script's text and binds the picture to the part.
    std::function<void(PartRecord& part, const std::string& scriptText)> paintScriptText;
    // Runs a PaintScriptFile request ("script|background|parameters") and
    // binds the picture to the part; without a part (nullptr) the picture is
    // kept as the host's painted picture file.
    std::function<void(PartRecord* part, const std::string& request)> paintScriptFile;
    // Turns a picture name into a file path ("" when none).
    std::function<std::string(const std::string& pictureName)> resolvePictureName;
};

// The object and part a packed parameter names.
struct ObjectAndPart {
    std::uint16_t object = 0;
    std::uint16_t part = 0;
    bool operator==(const ObjectAndPart&) const = default;
};

class ThingCommands {
public:
    ThingCommands(HostContext& host, ThingCommandWindows windows, PartTextureWork textures,
                  ThingCommandPainting painting);

    // Handles a WM_USER command or a copy-data record; other messages are
    // not commands and answer 0 untouched.
    std::int32_t Handle(const platform::Message& message);

    // The part a ScriptText record paints (SelectPaintTarget, PaintScriptFile).
    ObjectAndPart PaintTarget() const { return paintTarget_; }
    // The object and low word of the settings page open in the dialog.
    ObjectAndPart SettingsOwner() const { return settingsOwner_; }
    // A view file a thing asked for, waiting for the control window's timer;
    // taking it clears it.
    std::optional<std::string> TakePendingView();
    bool HasPendingView() const { return pendingView_.has_value(); }
    // How many model loads (by path or text) have been answered so far; a
    // start waits for it to grow.
    int ModelsAnswered() const { return modelsAnswered_; }

private:
    void RegisterThing(std::int32_t thingWindow);
    void LoadThingModel(std::int32_t objectNumber);
    void LoadModelText(const std::string& text);
    void FinishModel(ObjectRecord& newest, ObjectRecord& replyTo, const std::string* path,
                     const std::string* text);
    void CreatePart(ObjectRecord& object);
    void ReparentPart(ObjectRecord& object, int partNumber);
    void Heartbeat(std::int32_t lParam);
    void HandleCommand(std::int32_t code, std::int32_t lParam);
    void HandleCopyData(const platform::Message& message);

    HostContext& host_;
    ThingCommandWindows windows_;
    PartTextureWork textures_;
    ThingCommandPainting painting_;
    ObjectAndPart paintTarget_;
    ObjectAndPart settingsOwner_;
    std::optional<std::string> pendingView_;
    int modelsAnswered_ = 0;
};

}  // namespace tesmo
