// The host program: one running instance per user. A second start hands over
// to the running one; the first records its install, reads its settings and
// the catalogue of installed objects.

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <string>

#include "host/context/host_context.h"
#include "host/registry/platform_registry.h"
#include "host/scene/catalogue/catalogue.h"
#include "host/start/install_record.h"
#include "host/start/program_dir.h"
#include "host/start/settings_file.h"
#include "platform/endpoint.h"
#include "platform/message_box.h"
#include "platform/presence_lock.h"
#include "platform/system_info.h"
#include "platform/window_messages.h"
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
    if (const auto area = platform::FindEndpoint("TForm1", "Tesmo Area")) {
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

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Tesmo");

    PlatformRegistryStore registry;
    std::string lockError;
    auto presence = platform::PresenceLock::Acquire(protocol::kHostLockName, &lockError);
    if (!presence && !lockError.empty()) {
        std::fprintf(stderr, "tesmo: %s\n", lockError.c_str());
        return 1;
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
    CheckInstall(registry, programDir);
    HostContext host;
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                          : QSize(1024, 768);
    ReadStartSettings(host.settings, programDir, screen.width(), screen.height());
    ReadCatalogue(registry, host.catalogue);

    std::printf(
        "tesmo: settings and %d catalogue entries read; the area window is not part of "
        "this build yet.\n",
        host.catalogue.CatalogueCount());
    return 0;
}
