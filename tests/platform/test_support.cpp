#include "tests/platform/test_support.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace tesmo::platform::test {

namespace {

std::string Getenv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void Restore(const char* name, const std::string& value) {
    if (value.empty()) {
        unsetenv(name);
    } else {
        setenv(name, value.c_str(), 1);
    }
}

using Clock = std::chrono::steady_clock;

}  // namespace

ScratchEnvironment::ScratchEnvironment()
    : oldRuntime_(Getenv("XDG_RUNTIME_DIR")),
      oldConfig_(Getenv("XDG_CONFIG_HOME")),
      oldHome_(Getenv("HOME")) {
    for (const std::string& dir : {Root(), Runtime(), Config(), Home()}) {
        mkdir(dir.c_str(), 0700);
        chmod(dir.c_str(), 0700);
    }
    setenv("XDG_RUNTIME_DIR", Runtime().c_str(), 1);
    setenv("XDG_CONFIG_HOME", Config().c_str(), 1);
    setenv("HOME", Home().c_str(), 1);
}

ScratchEnvironment::~ScratchEnvironment() {
    Restore("XDG_RUNTIME_DIR", oldRuntime_);
    Restore("XDG_CONFIG_HOME", oldConfig_);
    Restore("HOME", oldHome_);
}

pid_t ForkChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        _exit(code);
    }
    return pid;
}

bool ChildEnded(pid_t pid, int* code) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) {
        return false;
    }
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

int WaitChild(pid_t pid, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int code = 0;
    while (!ChildEnded(pid, &code)) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return code;
}

std::optional<Handle> FindWithin(const std::string& className, const std::string& title,
                                 int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const auto handle = FindEndpoint(className, title)) {
            return handle;
        }
        if (Clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool ServeUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        ServeWhileWaiting(done, 0, 20);
    }
    return true;
}

}  // namespace tesmo::platform::test
