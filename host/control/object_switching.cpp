// Switching the object an area window shows (the objects bar, the demo, the
// first start) and saving the view of the object it shows now.

#include <QTimer>

#include <cstdio>
#include <optional>

#include "host/area/demo_mode.h"
#include "host/context/host_context.h"
#include "host/control/control_window.h"
#include "host/scene/catalogue/catalogue_start.h"
#include "host/scene/view/view_file.h"
#include "platform/endpoint.h"
#include "platform/process.h"
#include "platform/tick.h"
#include "shared/text/path_checks.h"

namespace tesmo {

void ControlWindow::SaveCurrentObjectView(AreaWindow& area) {
    const std::string& name = area.CurrentObjectName;
    if (area.Demo().On() || name.empty()) {
        return;
    }
    ObjectTable& objects = host_.objects;
    if (ObjectByCatalogueId(objects, name) == 0) {
        return;
    }
    const std::string dir = host_.UserDir();
    const int current = objects.CurrentArea;
    objects.CurrentArea = area.AreaIndex();
    SaveView(host_, ViewAreaOf(area), dir + name + ".tmv", dir + name + ".ini");
    objects.CurrentArea = current;
}

void ControlWindow::SwitchObject(int index) {
    RequestSceneChange(host_.objects.CurrentArea, [this, index] { SwitchObjectNow(index); });
}

void ControlWindow::SwitchObjectNow(int index) {
    AreaWindow* area = CurrentArea();
    if (area == nullptr) {
        return;
    }
    // Object-switch measurements read these lines (tools/measure-demo.sh).
    const bool report = qEnvironmentVariableIsSet("TESMO_REPORT_FRAMES");
    if (report) {
        std::fprintf(stderr, "tesmo: switch %u\n", platform::TickCount());
    }
    struct ReportEnd {
        bool report;
        ~ReportEnd() {
            if (report) {
                std::fprintf(stderr, "tesmo: switched %u\n", platform::TickCount());
                std::fflush(stderr);
            }
        }
    } reportEnd{report};
    if (closeConfiguration) {
        closeConfiguration();
    }
    area->Demo().HideHint();
    SaveCurrentObjectView(*area);
    area->ShowLoadingScreen(false);
    // Whatever happens below, the loading screen goes.
    struct HideLoadingScreen {
        AreaWindow* area;
        ~HideLoadingScreen() { area->HideLoadingScreen(); }
    } hideAtEnd{area};

    ObjectTable& objects = host_.objects;
    objects.RemoveAreaObjects();
    const CatalogueEntry* entry = host_.catalogue.EntryAt(index);
    if (entry == nullptr) {
        return;
    }
    const std::string id = entry->Id;
    area->CurrentObjectName = id;
    const std::string view = host_.UserDir() + id + ".tmv";
    if (!RegularFileExists(view)) {
        StartAndBind(id);
        return;
    }
    LoadView(host_, ViewAreaOf(*area), view);
    const int keep = ObjectByCatalogueId(objects, id);
    if (keep == 0) {
        objects.RemoveAreaObjects();
        StartAndBind(id);
        return;
    }
    // Every other object goes, also those of other windows: the view names
    // the one object this window shows.
    for (int n = objects.ObjectCount(); n >= 1; --n) {
        if (n > objects.ObjectCount()) {
            continue;
        }
        // Going down, removals only ever shift objects already passed.
        if (n != keep) {
            objects.RemoveObject(n);
        }
    }
}

void ControlWindow::RunFirstStart(AreaWindow& area) {
    if (firstStartDone_) {
        return;
    }
    firstStartDone_ = true;
    const std::string runner = host_.RunnerDir() + kRunnerProgramName;
    std::optional<std::int64_t> runnerPid;
    const int answeredBefore = commands_->ModelsAnswered();
    if (RegularFileExists(runner)) {
        runnerPid = platform::StartProgram(QuoteProgramPath(runner), host_.DataDir());
    }
    ReloadCatalogue();
    if (runnerPid) {
        // The runner enters its standard things into the catalogue as it
        // starts and asks for a reload, then registers a first thing of its
        // own. Object 1 is shown once both happened (or the runner ended, or
        // it took too long): a registration arriving later would be taken
        // for the one of the entry started next.
        platform::ServeWhileWaiting(
            [this, answeredBefore] {
                return host_.catalogue.CatalogueCount() > 0 &&
                       commands_->ModelsAnswered() > answeredBefore;
            },
            *runnerPid, platform::kStartWaitMs);
    }
    host_.objects.CurrentArea = area.AreaIndex();
    area.Demo().TurnOnQuietly();
    SwitchObjectNow(1);
    area.Demo().NextObject = 2;
}

}  // namespace tesmo
