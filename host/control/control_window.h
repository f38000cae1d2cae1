#pragma once
// The host's hidden centre: never shown, it owns the endpoint things find the
// host by ("TForm4" / "Tesmo"), the command handlers, the area windows, the
// timers for pending view loads and spinning parts, the idle hook, the area
// menus and the orderly shutdown.

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/area/area_window.h"
#include "host/area/double_click.h"
#include "host/config/configuration_hooks.h"
#include "host/control/area_menus.h"
#include "host/protocol/texture_painting.h"
#include "host/protocol/thing_commands.h"
#include "host/protocol/thing_notices.h"
#include "host/scene/view/view_file.h"
#include "host/start/install_record.h"
#include "platform/endpoint.h"
#include "platform/process_watch.h"
#include "shared/protocol/message_codes.h"

namespace tesmo {

struct HostContext;
class ConfigurationDialog;

// The thing runner, started on the first start when it is in the program folder.
inline constexpr const char* kRunnerProgramName = "tesob";

class ControlWindow : public QObject {
    Q_OBJECT

public:
    ControlWindow(HostContext& host, StartFlags startFlags);
    ~ControlWindow() override;

    // Opens the endpoint; false (with the reason) when it cannot be opened.
    bool Open(std::string* error);
    // The work of the first paint: area window 1, full screen when set, the
    // saved default view. Runs once, right after the event loop starts.
    void FirstPaint();

    // Creates a further area window (at most ten); nullptr when all exist.
    AreaWindow* CreateArea();
    AreaWindow* Area(int areaIndex) const;
    int AreaCount() const { return static_cast<int>(areas_.size()); }
    AreaWindow* CurrentArea() const;

    ThingCommands& Commands() { return *commands_; }
    // Paints part textures and resolves picture names (the wallpaper, a
    // random picture) for the command handlers and the background body.
    TexturePainter& Painter() { return painter_; }

    // Saves the views of the current area ("X" and "Close Tesmo"), then
    // closes the host.
    void SaveViewsAndClose(AreaWindow& area);
    // Saves what closing saves (the views of the current area window and the
    // settings file) and goes on running: for a session that is about to end.
    void SaveState();
    // Closes as "X" does in the current area window (the first one when no
    // window is current); without a window, just the shutdown. For a peer's
    // close or quit request, a termination signal and the end of the session.
    void CloseSaving();

    // Scene changes (object switches, view loads, the first start, the
    // demo's object changes) run one at a time: each waits and serves
    // messages, and one started inside another would interleave their
    // removals and loads. RequestSceneChange runs the change from the event
    // loop once no other runs; of the requests that pile up meanwhile only
    // the latest is kept (seven quick tile clicks show the last one).
    // The area becomes the current one for the change; the current and the
    // loading area are restored afterwards, whichever way it ends.
    void RequestSceneChange(int areaIndex, std::function<void()> change);
    bool SceneChanging() const { return changingScene_; }
    // The orderly shutdown: scratch pictures, settings, WM_CLOSE to every
    // thing (each bounded, so a hung thing cannot hold the host), tables.
    void Shutdown();
    bool ShutDown() const { return shutDown_; }

    // Loads a view into the current area: loading screen, removal of the
    // area's objects, the view, loading screen away.
    void LoadPendingView(const std::string& fileName);
    // Turns every spinning part by the time passed since the last turn.
    void SpinParts();
    bool SpinTimerActive() const { return spinTimer_.isActive(); }
    bool ViewTimerActive() const { return viewTimer_.isActive(); }

    // The menus of the area windows (see AreaMenus), opened at a screen point.
    void OpenAreaMenu(AreaWindow& area, QPoint screenPoint);
    void OpenInformationMenu(QPoint screenPoint);
    AreaMenus& Menus() { return menus_; }

    // Shows catalogue entry index (1-based) in the current area window: the
    // shown object's view is saved, the window's objects removed, and the
    // entry loaded from its saved view or started afresh. Runs as a scene
    // change (RequestSceneChange), from the event loop.
    void SwitchObject(int index);
    // Saves the view of the object the area shows, when it is one of the
    // catalogue's and the demo is off.
    void SaveCurrentObjectView(AreaWindow& area);
    // Reads the catalogue again and rebuilds every window's tiles.
    void ReloadCatalogue();
    // Closes the configuration dialog before an object switch (unset: none).
    std::function<void()> closeConfiguration;

    // The configuration dialog, made when it is first needed.
    ConfigurationDialog& Configuration();
    // The dialog for the current area window (its settings button without
    // objects, or the menu's "Settings").
    void ShowConfiguration();
    // The colour, file and picture choosers the dialog opens; unset ones are
    // the desktop's own dialogs. Read when the dialog is made.
    struct Choosers {
        std::function<std::optional<QColor>(QColor initial)> chooseColour;
        std::function<std::optional<QString>(QString filter)> chooseFile;
        std::function<std::optional<QString>()> choosePicture;
    };
    Choosers choosers;

    // Shows a part from near by in a small close-up window at the pointer and
    // returns when the user has closed it (see RunCloseUpWindow).
    void OpenCloseUpWindow(PartRecord* part);

private:
    std::int32_t WindowProc(const platform::Message& message);
    void SaveViews(AreaWindow& area);
    void WriteSettingsFile();
    // Runs a change now; false (nothing run) while another one runs.
    bool RunSceneChange(int areaIndex, const std::function<void()>& change);
    void SchedulePendingChange();
    // Serves messages until the processes of these thing windows have ended,
    // at most milliseconds in all.
    void WaitForThingsToGo(const std::vector<std::int32_t>& windows, int milliseconds);
    // Watches the process of a newly registered thing window, so that the
    // objects of a thing that dies go with it.
    void WatchThing(std::int32_t window);
    // Removes the objects of the things whose processes ended, as a scene
    // change of its own (after the running one, when one runs).
    void RemoveObjectsOfGoneThings();
    AreaWindowServices AreaServices();
    ThingCommandWindows CommandWindows();
    void AfterCommand();
    bool AnyPartSpins() const;
    ViewArea ViewAreaOf(AreaWindow& area);
    // The switch itself, inside a scene change.
    void SwitchObjectNow(int index);
    // Starts a catalogue entry, waits for its thing, and binds the newest
    // object to the entry.
    void StartAndBind(const std::string& id);
    // Starts the runner, reloads the catalogue, turns the demo on and shows
    // the first catalogue object; once per process.
    void RunFirstStart(AreaWindow& area);
    // A thing's settings page (ShowSettingsPage) into the dialog.
    void ShowSettingsPage(const std::string& page);
    ConfigurationHooks ConfigurationLink();
    // The current number of the object whose settings page the dialog
    // shows; 0 once it has gone.
    int SettingsOwnerNumber() const;
    // A notice with a text in the exchange block to that object, if it is
    // still there.
    void TellSettingsOwner(protocol::HostNotice notice, const std::string& text);

    HostContext& host_;
    StartFlags startFlags_;
    DoubleClickDetector doubleClicks_;
    TexturePainter painter_;
    std::unique_ptr<platform::Endpoint> endpoint_;
    ThingNotices notices_;
    std::unique_ptr<ThingCommands> commands_;
    std::vector<std::unique_ptr<AreaWindow>> areas_;
    AreaMenus menus_{*this, host_};
    QTimer viewTimer_;
    QTimer spinTimer_;
    std::uint32_t lastSpinTick_ = 0;
    bool firstPaintDone_ = false;
    bool shutDown_ = false;
    bool changingScene_ = false;
    bool closeAfterChange_ = false;
    bool changeScheduled_ = false;
    int pendingChangeArea_ = 0;
    std::function<void()> pendingChange_;
    std::map<std::int32_t, std::unique_ptr<platform::ProcessWatch>> thingWatches_;
    std::set<std::int32_t> goneThings_;
    bool firstStartDone_ = false;
    std::unique_ptr<ConfigurationDialog> configuration_;
    struct SettingsOwner {
        std::int32_t Window = 0;
        std::string InstanceId;
        std::uint16_t Param = 0;
    };
    SettingsOwner settingsOwner_;
};

}  // namespace tesmo
