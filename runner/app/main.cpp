// The thing runner. It serves the behaviour of the objects the host shows:
// one process serves every thing; a second start hands its command line to
// the running one and ends. When the running one is ending and refuses the
// thing, the second start waits for it to go and serves the thing itself.

#include <QCoreApplication>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "platform/presence_lock.h"
#include "platform/process.h"
#include "platform/program_folders.h"
#include "platform/runtime_dir.h"
#include "platform/termination_signals.h"
#include "runner/command_text.h"
#include "runner/installed_things.h"
#include "runner/runner.h"
#include "runner/start_up.h"
#include "runner/things/make_thing.h"
#include "runner/things/thing_services.h"
#include "shared/protocol/endpoint_names.h"

namespace {

using namespace tesmo;

int Fail(const std::string& text, const std::string& caption = "Error") {
    platform::ShowMessageBox(text, caption, platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Error);
    return 1;
}

// How often a start tries to hand its thing over before it gives up: a
// refusal, then the lock taken by yet another start that won the race, then
// that one's answer.
constexpr int kHandOverRounds = 3;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string error;
    if (platform::RuntimeDir(&error).empty()) {
        return Fail(error);
    }
    const platform::ProgramFolders folders =
        platform::RunningProgramFolders(platform::ProgramRole::Runner);
    if (!platform::MakeUserFolder(folders, &error)) {
        return Fail(error);
    }
    // The standard entries name the runner's folder; the things read the
    // shipped data and keep their settings among the user's files.
    const bool listChanged = runner::EnsureInstalledThings(folders.Runner);
    const std::string dataDir = folders.Data;
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    const std::string commandText = runner::BuildCommandText(arguments);

    const auto host = runner::FindOrStartHost(platform::kStartWaitMs);
    if (!host) {
        return Fail("Tesmo not installed", "Tesmo object");
    }

    auto presence = platform::PresenceLock::Acquire(protocol::kRunnerLockName, &error);
    for (int round = 0; !presence && round < kHandOverRounds; ++round) {
        if (!error.empty()) {
            return Fail(error);
        }
        // Another runner serves the things: it takes this one over, unless it
        // is ending.
        if (runner::HandOverCommandLine(commandText, platform::kStartWaitMs) ==
            runner::HandOverResult::Accepted) {
            return 0;
        }
        presence = runner::TakeRunnerLock(runner::kLockReleaseWaitMs, &error);
    }
    if (!presence) {
        return error.empty() ? 0 : Fail(error);
    }

    runner::RunnerOptions options;
    options.RunnerDir = dataDir;
    options.SettingsDir = folders.User;
    options.MakeThing = [dataDir, services = runner::SystemServices()](
                            runner::ThingKind kind, const runner::OffloadWork& offload) {
        runner::ThingServices forThing = services;
        forThing.Offload = offload;
        return runner::MakeThing(kind, dataDir, forThing);
    };
    runner::Runner runner(std::move(options));
    if (!runner.Open(&error)) {
        return Fail("Window Create Error\n" + error);
    }
    // Told to go by the session or the user: the things' settings are kept,
    // as when the host goes.
    platform::InstallTerminationHandler([&runner] { runner.SaveSettingsAndEnd(); });
    runner.BindHost(*host);
    runner.StartTimers();
    if (listChanged) {
        runner.ReloadCatalogue();
    }
    runner.AddFirstThing(commandText);
    return QCoreApplication::exec();
}
