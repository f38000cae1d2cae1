/*
 * Ties the things, the object table and the area windows together. Messages from things reach
 * WindowProc, which hands commands to the command handlers; these act on the windows through the
 * callbacks from CommandWindows, and the windows call back through those from AreaServices. Both
 * sides share the object table, whose current area number decides which window most work applies
 * to. Loading a view or switching an object is put off and run as a scene change, so a command
 * returns before the slow work starts. The constructor installs hooks that hold this object, and
 * the destructor takes them out again.
 */
#include "host/control/control_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <QThread>

#include <cstdio>

#include "host/area/demo_mode.h"
#include "host/config/configuration_dialog.h"
#include "host/context/host_context.h"
#include "host/control/close_up_window.h"
#include "host/registry/platform_registry.h"
#include "host/scene/catalogue/catalogue_start.h"
#include "host/scene/model/scene_parts.h"
#include "host/scene/view/view_file.h"
#include "host/start/settings_file.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/session.h"
#include "platform/shell.h"
#include "platform/tick.h"
#include "platform/window_messages.h"
#include "scene3d/gl/scene_view.h"
#include "shared/protocol/endpoint_names.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/message_codes.h"
#include "shared/text/path_checks.h"

namespace tesmo {

namespace {

// Interval of the pending-view check and of part spinning.
constexpr int kViewTimerMs = 100;
// Sets only how smooth the turning looks. The speed comes from the measured time in SpinParts.
constexpr int kSpinTimerMs = 50;

}  // namespace

// The double-click time is the desktop's own, or 400 ms when Qt offers no style hints. No area
// window exists yet; the callbacks made here look windows up when they are called, so they can be
// installed this early.
ControlWindow::ControlWindow(HostContext& host, StartFlags startFlags)
    : host_(host),
      startFlags_(startFlags),
      doubleClicks_(
          static_cast<std::uint32_t>(QGuiApplication::styleHints() != nullptr
                                         ? QGuiApplication::styleHints()->mouseDoubleClickInterval()
                                         : 400),
          5, 5),
      painter_(host),
      notices_(host.objects) {
    // The extra callback has to be in place before the texture work is moved into the command
    // handlers.
    PartTextureWork textures = painter_.TextureWork();
    textures.hintChanged = [this](PartRecord& part) {
        for (const auto& area : areas_) {
            area->PartHintChanged(part);
        }
    };
    commands_ = std::make_unique<ThingCommands>(host_, CommandWindows(), std::move(textures),
                                                painter_.Painting());
    // Answers null for a number without a window.
    host_.areaScenes = [this](int areaIndex) -> scene3d::Node* {
        AreaWindow* area = Area(areaIndex);
        return area != nullptr ? area->Scene().objects : nullptr;
    };
    ObjectTable& objects = host_.objects;
    objects.Hooks().sendNotice = [this](std::int32_t window, std::int32_t code, std::int32_t lParam,
                                        const NoticeBlockWriter& writeBlock) {
        // A gone thing makes the send fail at once; a stuck one is given up
        // on; the host carries on either way.
        static_cast<void>(notices_.Send(window, code, lParam, writeBlock));
    };
    objects.Hooks().waitForThingsToGo = [this](const std::vector<std::int32_t>& windows,
                                               int milliseconds) {
        WaitForThingsToGo(windows, milliseconds);
    };
    PickSeam pick;
    // The first window holding a press pick wins, in window order. Clearing below goes through all
    // windows, so no older pick can surface afterwards.
    pick.picked = [this]() -> scene3d::Node* {
        for (const auto& area : areas_) {
            if (scene3d::Node* node = area->Input().PressPick()) {
                return node;
            }
        }
        return nullptr;
    };
    pick.clear = [this] {
        for (const auto& area : areas_) {
            area->Input().ForgetPressPick();
        }
    };
    InstallSceneRemovalHooks(objects, pick);

    viewTimer_.setInterval(kViewTimerMs);
    connect(&viewTimer_, &QTimer::timeout, this, [this] {
        if (changingScene_) {
            return;  // taken up on a tick after the current change
        }
        // After a load the timer keeps running. It stops at the first tick that finds nothing
        // waiting, so a view asked for during the load is picked up without a new start.
        std::optional<std::string> pending = commands_->TakePendingView();
        if (!pending) {
            viewTimer_.stop();
            return;
        }
        // The captured reference to pending holds because RunSceneChange runs the change before it
        // returns.
        RunSceneChange(host_.objects.CurrentArea, [this, &pending] { LoadPendingView(*pending); });
    });
    spinTimer_.setInterval(kSpinTimerMs);
    connect(&spinTimer_, &QTimer::timeout, this, &ControlWindow::SpinParts);
}

// The table belongs to the host and its hooks point at this object, so they are emptied first.
// Clear then runs without sending notices or waiting for things through it.
ControlWindow::~ControlWindow() {
    host_.areaScenes = {};
    host_.objects.Hooks() = TableHooks{};
    host_.objects.Clear();
}

// On failure endpoint_ stays null and the reason is left in error. Holding endpoint_ keeps the
// host reachable until Shutdown resets it.
bool ControlWindow::Open(std::string* error) {
    endpoint_ = platform::Endpoint::Open(
        protocol::kHostWindowClass, protocol::kHostWindowTitle,
        [this](const platform::Message& message) { return WindowProc(message); }, error);
    return endpoint_ != nullptr;
}

std::int32_t ControlWindow::WindowProc(const platform::Message& message) {
    // Whoever asks something is there: notices to its things go out again.
    if (const std::optional<std::int64_t> sender = platform::CurrentRequestSender()) {
        notices_.HeardFrom(*sender);
    }
    switch (message.msg) {
        case platform::kWmUser:
        case platform::kWmCopyData: {
            // Handled first, because the steps below depend on what the command has done: a
            // registered thing to watch, a view left waiting or a part set spinning. The result is
            // kept and returned after them.
            const std::int32_t result = commands_->Handle(message);
            if (message.msg == platform::kWmUser &&
                message.wParam == protocol::CodeValue(protocol::ThingCommand::RegisterThing)) {
                WatchThing(message.lParam);
            }
            AfterCommand();
            return result;
        }
        case platform::kWmClose:
        case platform::kWmQuit:
        case platform::kWmDestroy:
            // Asked to end by another program: as the user's "X" does, with
            // the views and settings saved.
            CloseSaving();
            return 0;
        case platform::kShowNoActivate:
            return 1;  // the control window is never shown
        default:
            return 0;
    }
}

void ControlWindow::AfterCommand() {
    // A view a thing asked for is loaded on the next tick, after the command
    // has returned to the thing; the timer runs only while one waits.
    if (commands_->HasPendingView() && !viewTimer_.isActive()) {
        viewTimer_.start();
    }
    if (!spinTimer_.isActive() && AnyPartSpins()) {
        // The start time must be fresh. With the tick of an earlier spin, a part with SpinTurn 30
        // would jump by 300 after a pause of ten seconds, instead of starting from where it
        // stands.
        lastSpinTick_ = platform::TickCount();
        spinTimer_.start();
    }
}

// Objects and parts are both counted from 1, and slots 1 to PartCount must hold a part, as they
// are used without a null check. One nonzero spin value is enough to end the search.
bool ControlWindow::AnyPartSpins() const {
    for (int n = 1; n <= host_.objects.ObjectCount(); ++n) {
        const ObjectRecord& object = *host_.objects.ObjectAt(n);
        for (int p = 1; p <= object.PartCount; ++p) {
            const PartRecord& part = *object.Parts[p];
            if (part.SpinRoll != 0 || part.SpinTurn != 0 || part.SpinPitch != 0) {
                return true;
            }
        }
    }
    return false;
}

void ControlWindow::SpinParts() {
    // The unsigned difference stays right when the counter wraps: 5 after 4294967286 gives 15 ms.
    // Spin values are angle per second, so SpinTurn 90 adds 9 when 100 ms have passed.
    const std::uint32_t now = platform::TickCount();
    // Measured, so spinning keeps its speed when ticks come late.
    const float elapsed = static_cast<float>(now - lastSpinTick_) / 1000.0F;
    lastSpinTick_ = now;
    bool spinning = false;
    for (int n = 1; n <= host_.objects.ObjectCount(); ++n) {
        ObjectRecord& object = *host_.objects.ObjectAt(n);
        for (int p = 1; p <= object.PartCount; ++p) {
            PartRecord& part = *object.Parts[p];
            scene3d::Node* node = part.SceneObject;
            // A part without a scene node is neither turned nor counted as spinning, so it cannot
            // keep the timer alive.
            if (node == nullptr) {
                continue;
            }
            if (part.SpinRoll != 0) {
                node->SetRollAngle(node->RollAngle() + elapsed * part.SpinRoll);
            }
            if (part.SpinTurn != 0) {
                node->SetTurnAngle(node->TurnAngle() + elapsed * part.SpinTurn);
            }
            if (part.SpinPitch != 0) {
                node->SetPitchAngle(node->PitchAngle() + elapsed * part.SpinPitch);
            }
            spinning = spinning || part.SpinRoll != 0 || part.SpinTurn != 0 || part.SpinPitch != 0;
        }
    }
    // The timer ends itself here. AfterCommand starts it again when a later command leaves a part
    // spinning.
    if (!spinning) {
        spinTimer_.stop();
    }
}

// Each callback that takes an area number looks the window up at the moment of the call and does
// nothing when there is none.
ThingCommandWindows ControlWindow::CommandWindows() {
    ThingCommandWindows windows;
    windows.setCameraTarget = [this](int areaIndex, scene3d::Node* target) {
        if (AreaWindow* area = Area(areaIndex)) {
            area->Scene().camera->SetTarget(target);
        }
    };
    windows.setCameraHeightLimits = [this](int areaIndex, float lowest, float highest) {
        if (AreaWindow* area = Area(areaIndex)) {
            area->Input().MinCameraHeight = lowest;
            area->Input().MaxCameraHeight = highest;
        }
    };
    windows.newAreaWindow = [this](bool showLastWhenFull) {
        AreaWindow* area = CreateArea();
        // Null means that all windows exist, so areas_ is not empty and back() is valid. Nothing
        // is created then: an existing window is shown and the current area number stays as it
        // was. CurrentArea can still be null, hence the check before show.
        if (area == nullptr) {
            area = showLastWhenFull ? areas_.back().get() : CurrentArea();
        } else {
            host_.objects.CurrentArea = area->AreaIndex();
            area->PlaceAtSavedFrame();
        }
        if (area != nullptr) {
            area->show();
        }
    };
    windows.openCloseUpWindow = [this](ObjectRecord*, PartRecord* part) {
        OpenCloseUpWindow(part);
    };
    windows.reloadCatalogue = [this] { ReloadCatalogue(); };
    windows.showSettingsPage = [this](const std::string& page) { ShowSettingsPage(page); };
    windows.shellOpen = [](const std::string& target) { platform::ShellOpen(target); };
    windows.showShutdownDialog = [] {
        if (!platform::ShowSessionShutdownPrompt()) {
            platform::ShowMessageBox("No shut-down prompt is available on this desktop.", "Tesmo",
                                     platform::MessageBoxButtons::Ok,
                                     platform::MessageBoxIcon::Information);
        }
    };
    return windows;
}

// Each window gets pointers to the host and to one click detector shared by all windows. The
// detector is declared before areas_, so it is destroyed after the windows that use it.
AreaWindowServices ControlWindow::AreaServices() {
    AreaWindowServices services;
    services.host = &host_;
    services.doubleClicks = &doubleClicks_;
    services.startFlags = startFlags_;
    services.openAreaMenu = [this](AreaWindow& area, QPoint at) { OpenAreaMenu(area, at); };
    services.openInformationMenu = [this](QPoint at) { OpenInformationMenu(at); };
    services.closeHost = [this](AreaWindow& area) { SaveViewsAndClose(area); };
    services.showConfiguration = [this](AreaWindow& area) {
        // The dialog's hooks act on the current area, so the window that asked has to become
        // current first.
        host_.objects.CurrentArea = area.AreaIndex();
        ShowConfiguration();
    };
    services.switchObject = [this](AreaWindow& area, int index) {
        // Switch measurements read this line (tools/measure-switch.sh).
        if (qEnvironmentVariableIsSet("TESMO_REPORT_FRAMES")) {
            std::fprintf(stderr, "tesmo: asked %u\n", platform::TickCount());
        }
        // Only records the request and returns. The index is captured by value because the switch
        // runs later from the event loop.
        RequestSceneChange(area.AreaIndex(), [this, index] { SwitchObjectNow(index); });
    };
    services.resolvePictureName = [this](const std::string& name) {
        return painter_.ResolvePictureName(name);
    };
    services.firstStart = [this](AreaWindow& area) {
        // The number is kept instead of the reference, and the window is looked up again when the
        // change finally runs.
        const int areaIndex = area.AreaIndex();
        RequestSceneChange(areaIndex, [this, areaIndex] {
            if (AreaWindow* window = Area(areaIndex)) {
                RunFirstStart(*window);
            }
        });
    };
    return services;
}

void ControlWindow::ReloadCatalogue() {
    PlatformRegistryStore registry;
    // The catalogue has to be refilled before the tiles are rebuilt from it.
    ReadCatalogue(registry, host_.catalogue);
    for (const auto& area : areas_) {
        area->RebuildObjectTiles();
    }
}

AreaWindow* ControlWindow::CreateArea() {
    if (static_cast<int>(areas_.size()) >= kMaxAreas) {
        return nullptr;
    }
    // Numbers start at 1 and are always one more than the position in areas_; Area depends on
    // this. The table's AreaCount is brought up to date at the same time.
    const int index = static_cast<int>(areas_.size()) + 1;
    areas_.push_back(std::make_unique<AreaWindow>(AreaServices(), index));
    host_.objects.AreaCount = index;
    return areas_.back().get();
}

// Number 1 is slot 0. Zero, negative numbers and numbers past the last window answer null, so
// CurrentArea is null too while the table names no existing window.
AreaWindow* ControlWindow::Area(int areaIndex) const {
    if (areaIndex < 1 || areaIndex > static_cast<int>(areas_.size())) {
        return nullptr;
    }
    return areas_[static_cast<std::size_t>(areaIndex - 1)].get();
}

AreaWindow* ControlWindow::CurrentArea() const {
    return Area(host_.objects.CurrentArea);
}

void ControlWindow::FirstPaint() {
    if (firstPaintDone_) {
        return;
    }
    // Set before the work, so a second call that arrives while the view loads returns at once.
    firstPaintDone_ = true;
    host_.objects.AreaCount = 0;
    AreaWindow* first = CreateArea();
    // Both numbers are set before the default view is loaded, so its objects go to window 1.
    host_.objects.CurrentArea = 1;
    host_.objects.LoadArea = 1;
    first->PlaceAtSavedFrame();
    first->show();
    // This setting is indexed by window number, so entry 1 belongs to the first window.
    if (host_.settings.FullScreenAtStart[1] != 0) {
        first->ToggleFullScreen();
    }
    const std::string defaultView = host_.UserDir() + "default.tmv";
    if (RegularFileExists(defaultView)) {
        // Run as a scene change so that an object switch asked for during the load waits its turn.
        RunSceneChange(1, [this, first, &defaultView] {
            first->ShowLoadingScreen(true);
            LoadView(host_, ViewAreaOf(*first), defaultView);
            first->HideLoadingScreen();
        });
    }
}

// The callbacks keep the bare camera pointer, so the result must not outlive the area window.
ViewArea ControlWindow::ViewAreaOf(AreaWindow& area) {
    ViewArea view;
    scene3d::Camera* camera = area.Scene().camera;
    view.cameraPosition = [camera] { return camera->Position(); };
    view.setCameraPosition = [camera](const QVector3D& p) { camera->SetPosition(p); };
    view.startCatalogueEntry = [this](const std::string& id) { StartAndBind(id); };
    view.processPendingMessages = [] {
        // User input is held back, not dropped: clicks and keys stay queued while a view loads and
        // are delivered afterwards.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return view;
}

void ControlWindow::StartAndBind(const std::string& id) {
    ObjectTable& objects = host_.objects;
    // A count taken before the start tells whether the new thing has answered: the starter waits
    // for it to rise, and the check further down uses it to avoid binding an older object to this
    // entry.
    const int answeredBefore = commands_->ModelsAnswered();
    CatalogueStarter starter;
    starter.programDir = host_.RunnerDir();
    starter.dataFolderOf = [folders = host_.Folders()](const std::string& folder) {
        return platform::DataFolderOf(folders, folder);
    };
    starter.clearCurrentEntry = [this] {
        if (AreaWindow* area = CurrentArea()) {
            area->CurrentObjectName.clear();
        }
    };
    starter.startedThingReady = [this, answeredBefore] {
        return commands_->ModelsAnswered() > answeredBefore;
    };
    const CatalogueStart start = StartCatalogueEntry(host_.catalogue, id, starter);
    if (start.outcome != CatalogueStartOutcome::Started) {
        return;
    }
    // The last object in the table is taken for the new one, so new objects have to be added at
    // its end.
    ObjectRecord* newest = objects.ObjectAt(objects.ObjectCount());
    if (newest == nullptr || commands_->ModelsAnswered() == answeredBefore) {
        return;  // nothing registered: nothing to bind
    }
    newest->CatalogueId = id;
    // Each entry has its own settings file: the id "clock" gives clock.ini in the user's folder.
    // The thing is told of it only if its exchange block is large enough and the path fits.
    const std::string settingsFile = host_.UserDir() + id + ".ini";
    if (newest->ExchangeSize >= protocol::kExchangeBlockSize &&
        protocol::FitsShortText(settingsFile, "tesmo: the settings file")) {
        objects.Notify(
            newest->ThingWindow, protocol::CodeValue(protocol::HostNotice::LoadThingSettings),
            256 + objects.ObjectCount(), [newest, &settingsFile] {
                protocol::WritePText(
                    protocol::BlockAt(reinterpret_cast<std::uint8_t*>(newest->ExchangeView)),
                    settingsFile);
            });
    }
    // Uses the object's own area, not the current one, so the name goes to the window the object
    // is in.
    if (AreaWindow* area = Area(newest->AreaIndex)) {
        area->CurrentObjectName = id;
    }
}

void ControlWindow::LoadPendingView(const std::string& fileName) {
    AreaWindow* area = CurrentArea();
    if (area == nullptr) {
        return;
    }
    area->ShowLoadingScreen(false);
    // The old objects go before the view is read, or they would be mixed with the ones it loads.
    // The loading screen is up by then and covers both steps.
    host_.objects.RemoveAreaObjects();
    LoadView(host_, ViewAreaOf(*area), fileName);
    area->HideLoadingScreen();
}

void ControlWindow::SaveViewsAndClose(AreaWindow& area) {
    if (shutDown_) {
        return;
    }
    // Has to come before Shutdown, which clears the objects the views are taken from.
    SaveViews(area);
    Shutdown();
}

void ControlWindow::SaveState() {
    // After the shutdown the table is empty, and saving again would replace the good default view
    // with an empty one.
    if (shutDown_) {
        return;
    }
    // Falls back to window 1 when no window is current. Without any window only the settings are
    // written.
    if (AreaWindow* area = CurrentArea() != nullptr ? CurrentArea() : Area(1)) {
        SaveViews(*area);
    }
    WriteSettingsFile();
}

void ControlWindow::SaveViews(AreaWindow& area) {
    // The area being saved is made current for the length of the save, and the old number is put
    // back afterwards, so the caller sees no change.
    const int current = host_.objects.CurrentArea;
    host_.objects.CurrentArea = area.AreaIndex();
    const std::string dir = host_.UserDir();
    SaveCurrentObjectView(area);
    SaveView(host_, ViewAreaOf(area), dir + "default.tmv", dir + area.CurrentObjectName + ".ini");
    host_.objects.CurrentArea = current;
}

void ControlWindow::Shutdown() {
    if (shutDown_) {
        return;
    }
    // Set before anything else, so a close request that arrives while the things are being closed
    // returns at once.
    shutDown_ = true;
    // No tick may load a view or turn parts while the objects are being taken down.
    viewTimer_.stop();
    spinTimer_.stop();
    WriteSettingsFile();

    // Every thing is told to close; one that hangs is given up on so it
    // cannot hold the host.
    notices_.CloseAll();
    // Removed only after CloseAll has told the things, so that Clear sends them nothing more.
    host_.objects.Hooks().sendNotice = {};
    host_.objects.Clear();
    for (const auto& area : areas_) {
        area->hide();
    }
    // Dropped after the things were told to close, so the host's endpoint is still there
    // meanwhile.
    endpoint_.reset();
    QCoreApplication::exit(0);
}

// Only window 1 saves its frame and camera; the full-screen state is saved for each window, in
// window order. Without a window the frame and camera keep their defaults.
void ControlWindow::WriteSettingsFile() {
    SettingsCloseState state;
    if (AreaWindow* first = Area(1)) {
        // In full screen the geometry is that of the whole screen, so the bounds to return to are
        // saved instead.
        const QRect frame = first->IsFullScreen() ? first->RestoreBounds() : first->geometry();
        state.window1Frame = {frame.left(), frame.top(), frame.width(), frame.height()};
        const scene3d::Camera& camera = *first->Scene().camera;
        state.focalLength = camera.FocalLength();
        state.cameraPosition = {camera.Position().x(), camera.Position().y(),
                                camera.Position().z()};
        const QVector3D target = camera.LookPoint();
        state.cameraTarget = {target.x(), target.y(), target.z()};
    }
    for (const auto& area : areas_) {
        state.fullScreen.push_back(area->IsFullScreen());
    }
    WriteSettings(host_.settings, state, host_.UserDir() + "Tesmo.ini");
}

void ControlWindow::OpenAreaMenu(AreaWindow& area, QPoint screenPoint) {
    menus_.OpenAreaMenu(area, screenPoint);
}

void ControlWindow::OpenInformationMenu(QPoint screenPoint) {
    menus_.OpenInformationMenu(screenPoint);
}

void ControlWindow::OpenCloseUpWindow(PartRecord* part) {
    RunCloseUpWindow(*this, host_.objects, part);
}

}  // namespace tesmo
