// The thing runner. It serves the behaviour of the objects the host shows:
// one process serves every thing; a second start hands its command line to
// the running one and ends.

#include <QCoreApplication>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "platform/presence_lock.h"
#include "platform/process.h"
#include "platform/runtime_dir.h"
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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string error;
    if (platform::RuntimeDir(&error).empty()) {
        return Fail(error);
    }
    const std::string runnerDir = platform::ExecutableDir();
    const bool listChanged = runner::EnsureInstalledThings(runnerDir);
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    const std::string commandText = runner::BuildCommandText(arguments);

    const auto host = runner::FindOrStartHost(platform::kStartWaitMs);
    if (!host) {
        return Fail("Tesmo not installed", "Tesmo object");
    }

    const auto presence = platform::PresenceLock::Acquire(protocol::kRunnerLockName, &error);
    if (!presence) {
        if (!error.empty()) {
            return Fail(error);
        }
        // Another runner serves the things: it takes this one over.
        runner::HandOverCommandLine(commandText, platform::kStartWaitMs);
        return 0;
    }

    runner::RunnerOptions options;
    options.RunnerDir = runnerDir;
    options.MakeThing = [runnerDir, services = runner::SystemServices()](runner::ThingKind kind) {
        return runner::MakeThing(kind, runnerDir, services);
    };
    runner::Runner runner(std::move(options));
    if (!runner.Open(&error)) {
        return Fail("Window Create Error\n" + error);
    }
    runner.BindHost(*host);
    runner.StartTimers();
    if (listChanged) {
        runner.ReloadCatalogue();
    }
    runner.AddFirstThing(commandText);
    return QCoreApplication::exec();
}
