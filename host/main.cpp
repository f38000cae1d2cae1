// The host program: one running instance per user. A second start hands over
// to the running one; the first records its install, reads its settings and
// the catalogue of installed objects, and opens its area window.

#include <QApplication>
#include <QScreen>
#include <QSessionManager>
#include <QSurfaceFormat>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/context/host_context.h"
#include "host/control/control_window.h"
#include "host/control/host_application.h"
#include "host/control/message_boxes.h"
#include "host/registry/platform_registry.h"
#include "host/scene/catalogue/catalogue.h"
#include "host/start/install_record.h"
#include "host/start/program_dir.h"
#include "host/start/settings_file.h"
#include "platform/endpoint.h"
#include "platform/message_box.h"
#include "platform/presence_lock.h"
#include "platform/program_folders.h"
#include "platform/system_info.h"
#include "platform/termination_signals.h"
#include "platform/window_messages.h"
#include "scene3d/gl/offscreen_context.h"
#include "shared/protocol/endpoint_names.h"

namespace {

using namespace tesmo;

// Brings the running instance's windows forward without leaving them on top.
void HandOverToRunningHost() {
    const auto control =
        platform::FindEndpoint(protocol::kHostWindowClass, protocol::kHostWindowTitle);
    if (!control) {
        return;  // still starting: nothing to hand over to
    }
    platform::SendMessage(*control, platform::kShowNoActivate, 0, 0);
    if (const auto area =
            platform::FindEndpoint(protocol::kAreaWindowClass, protocol::kAreaWindowTitle)) {
        platform::SendMessage(*area, platform::kShowNoActivate, 0, 0);
        platform::SendMessage(*area, platform::kSetTopMost, 1, 0);
        platform::SendMessage(*area, platform::kSetTopMost, 0, 0);
    }
}

// True when a first start must be refused to a user who cannot install.
bool StartRefused(RegistryStore& registry) {
    return InstallPathMissing(registry) && platform::IsNtFamilyAboveFour() &&
           !platform::IsAdministrator();
}

// Inside any desktop session with an X server (also under Wayland, through
// XWayland) the windows go to X, where they can place themselves, unless the
// user chose a platform.
void ChooseWindowPlatform() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    if ((chosen == nullptr || *chosen == '\0') && display != nullptr && *display != '\0') {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ChooseWindowPlatform();
    HostApplication app(argc, argv);
    QApplication::setApplicationName("Tesmo");
    // The desktop entry the windows belong to (packaging/org.tesmo.Tesmo.desktop).
    QGuiApplication::setDesktopFileName("org.tesmo.Tesmo");
    QApplication::setQuitOnLastWindowClosed(false);

    PlatformRegistryStore registry;
    std::string error;
    std::string lockError;
    auto presence = platform::PresenceLock::Acquire(protocol::kHostLockName, &lockError);
    if (!presence && !lockError.empty()) {
        std::fprintf(stderr, "tesmo: %s\n", lockError.c_str());
        return 1;
    }
    if (presence) {
        // This start goes on to show windows; a second start only hands over.
        scene3d::StartSharedGlEarly();
    }
    const char* boxes = std::getenv("TESMO_MESSAGE_BOXES");
    if (boxes == nullptr || std::string(boxes) != "stderr") {
        InstallWidgetMessageBoxes();
    }
    if (StartRefused(registry)) {
        platform::ShowMessageBox("To install \"Tesmo\" you must to have Administrator privileges",
                                 "Warning", platform::MessageBoxButtons::Ok,
                                 platform::MessageBoxIcon::Error);
        return 0;
    }
    if (!presence) {
        HandOverToRunningHost();
        return 0;
    }

    const std::string& programDir = ProgramDir();
    HostContext host;
    host.programDir = programDir;
    host.folders = platform::LocateProgramFolders(platform::ProgramRole::Host, programDir,
                                                  platform::UserConfigHome());
    if (!platform::MakeUserFolder(host.folders, &error)) {
        std::fprintf(stderr, "tesmo: %s\n", error.c_str());
        return 1;
    }
    const StartFlags flags = CheckInstall(registry, programDir);
    const QSize screen =
        QApplication::primaryScreen() ? QApplication::primaryScreen()->size() : QSize(1024, 768);
    ReadStartSettings(host.settings, host.UserDir(), screen.width(), screen.height());
    ReadCatalogue(registry, host.catalogue);

    ControlWindow control(host, flags);
    if (!control.Open(&error)) {
        std::fprintf(stderr, "tesmo: %s\n", error.c_str());
        return 1;
    }
    // A logout or shutdown ends the host as "X" does, and so does a quit the
    // application gets from anywhere else; the session manager's request to
    // save comes first, with the host still running.
    platform::InstallTerminationHandler([&control] { control.CloseSaving(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &control,
                     [&control](QSessionManager&) { control.SaveState(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &control,
                     [&control] { control.CloseSaving(); });
    QTimer::singleShot(0, &control, &ControlWindow::FirstPaint);
    return QApplication::exec();
}
