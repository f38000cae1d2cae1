#include "bench/host_area/thing_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "shared/protocol/endpoint_names.h"

namespace tesmo::bench {

namespace {

constexpr int kReadyWithinMs = 10000;
constexpr int kStateChangeWithinMs = 2000;

// Polls waitpid with options until it reports something, at most timeoutMs;
// the status, or nullopt when nothing was reported in time.
std::optional<int> WaitForChild(pid_t pid, int options, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() <= timeoutMs) {
        int status = 0;
        const pid_t reported = ::waitpid(pid, &status, options | WNOHANG);
        if (reported == pid) {
            return status;
        }
        if (reported < 0) {
            return std::nullopt;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return std::nullopt;
}

}  // namespace

ThingProcess::~ThingProcess() {
    if (pid_ > 0) {
        // SIGKILL ends a stopped process too.
        ::kill(pid_, SIGKILL);
        static_cast<void>(WaitForChild(pid_, 0, kStateChangeWithinMs));
    }
}

bool ThingProcess::Start(const std::string& program, const std::string& title,
                         const std::string& logFolder, std::string* error) {
    // The thing looks for the host window before anything else.
    host_ = platform::Endpoint::Open(
        protocol::kHostWindowClass, protocol::kHostWindowTitle,
        [](const platform::Message&) { return 0; }, error);
    if (!host_) {
        return false;
    }
    // A log left by an earlier run would say "ready" before this thing is.
    logPath_ = logFolder + "/thing.log";
    std::filesystem::remove(logPath_);
    std::vector<std::string> args = {program, "--title", title, "--log", logPath_};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        // A benchmark that crashes must not leave a stopped thing behind for
        // good; only async-signal-safe calls until exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    if (pid_ < 0) {
        pid_ = 0;
        *error = "could not start " + program;
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (!LogHasLineStarting("ready ")) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            *error = "the thing ended before it was ready";
            return false;
        }
        if (waited.elapsed() > kReadyWithinMs) {
            *error = "the thing was not ready within 10 s";
            return false;
        }
        // Its RegisterThing and LoadThingModel are answered from here.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const std::optional<platform::Handle> window =
        platform::FindEndpoint(protocol::kRunnerWindowClass, title);
    if (!window) {
        *error = "the thing's window was not found";
        return false;
    }
    window_ = *window;
    return true;
}

bool ThingProcess::LogHasLineStarting(const std::string& text) const {
    std::ifstream in(logPath_);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, text.size(), text) == 0) {
            return true;
        }
    }
    return false;
}

bool ThingProcess::Stop(std::string* error) {
    if (pid_ <= 0 || ::kill(pid_, SIGSTOP) != 0) {
        *error = "the thing could not be stopped";
        return false;
    }
    const std::optional<int> status = WaitForChild(pid_, WUNTRACED, kStateChangeWithinMs);
    if (status && !WIFSTOPPED(*status)) {
        pid_ = 0;  // reaped: it ended instead
    }
    if (!status || !WIFSTOPPED(*status)) {
        *error = "the thing was not reported stopped";
        return false;
    }
    return true;
}

}  // namespace tesmo::bench
