#pragma once
// What the platform tests share: a scratch environment per test and forked
// child processes that play the other side.

#include "platform/endpoint.h"

#include <QTemporaryDir>

#include <sys/types.h>
#include <functional>
#include <optional>
#include <string>

namespace tesmo::platform::test {

// Points XDG_RUNTIME_DIR, XDG_CONFIG_HOME and HOME at fresh folders (mode
// 0700) for the life of the object; children forked meanwhile inherit them.
class ScratchEnvironment {
public:
    ScratchEnvironment();
    ~ScratchEnvironment();
    std::string Root() const { return dir_.path().toStdString(); }
    std::string Runtime() const { return Root() + "/runtime"; }
    std::string Config() const { return Root() + "/config"; }
    std::string Home() const { return Root() + "/home"; }

private:
    QTemporaryDir dir_;
    std::string oldRuntime_, oldConfig_, oldHome_;
};

// Forks a child that runs body and ends with its answer as exit code, without
// running any of this process's exit handlers.
pid_t ForkChild(const std::function<int()>& body);

// The child's exit code; -1 when a signal ended it; -2 when it did not end
// within timeoutMs (it is killed then).
int WaitChild(pid_t pid, int timeoutMs = 10000);

// Looks for the endpoint until it appears or timeoutMs pass.
std::optional<Handle> FindWithin(const std::string& className, const std::string& title,
                                 int timeoutMs = 5000);

// Serves this process's endpoints until done() holds or timeoutMs pass; true
// when done() held. Unlike ServeWhileWaiting it also notices a condition that
// no request announces (a child that ended), looking every 20 ms.
bool ServeUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// True when the child has ended (it is reaped then and its code kept in *code).
bool ChildEnded(pid_t pid, int* code);

}  // namespace tesmo::platform::test
