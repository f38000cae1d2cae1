#pragma once
// Inside the endpoint layer: the process-wide table of endpoints and
// connections and the loop that serves them. Not for use outside platform/.

#include "platform/endpoint.h"
#include "platform/wire.h"

#include <QByteArray>
#include <QSocketNotifier>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace tesmo::platform::detail {

struct EndpointState {
    Handle handle = 0;
    int listenFd = -1;
    std::string socketPath;
    std::string namePath;
    WindowProc proc;
    bool closed = false;
    QSocketNotifier* notifier = nullptr;
};

// One send waiting for its reply.
struct Waiter {
    std::uint32_t seq = 0;
    bool done = false;
    std::optional<std::int32_t> result;
};

// One connection: made by this process to another endpoint (outgoing) or
// accepted on one of its own.
struct Connection {
    int fd = -1;
    bool outgoing = false;
    Handle target = 0;                      // outgoing: the endpoint it reaches
    std::weak_ptr<EndpointState> endpoint;  // incoming: the endpoint it was accepted on
    QByteArray in;
    std::uint32_t nextSeq = 1;
    std::vector<Waiter*> waiters;  // innermost last
    bool closed = false;
    QSocketNotifier* notifier = nullptr;
};

using ConnectionPtr = std::shared_ptr<Connection>;
using Clock = std::chrono::steady_clock;

class Hub {
public:
    std::optional<Handle> OpenEndpoint(std::string_view className, std::string_view title,
                                       WindowProc proc, std::string* error);
    void CloseEndpoint(Handle handle);
    std::optional<Handle> Find(std::string_view className, std::string_view title);
    std::optional<std::int32_t> Send(Handle target, const RequestFrame& request);
    WaitResult Serve(const std::function<bool()>& ready, std::int64_t pid, int timeoutMs);

    void PostQuit(int exitCode);
    void ForgetAfterFork();
    bool quitRequested = false;

private:
    std::int32_t Dispatch(const std::shared_ptr<EndpointState>& state, const Message& message);
    ConnectionPtr Outgoing(Handle target);
    void AddConnection(const ConnectionPtr& connection);
    void CloseConnection(const ConnectionPtr& connection);
    void AcceptAll(const std::shared_ptr<EndpointState>& state);
    bool ReadSome(const ConnectionPtr& connection);
    bool ProcessFrames(const ConnectionPtr& connection);
    bool ProcessBuffered();
    bool WriteAll(const ConnectionPtr& connection, const QByteArray& bytes);
    void WaitUntil(const std::function<bool()>& done);
    void EnsureNotifiers();
    void ScheduleDrain();

    std::map<Handle, std::shared_ptr<EndpointState>> endpoints_;
    std::vector<ConnectionPtr> connections_;
    std::map<Handle, ConnectionPtr> outgoing_;
    bool drainScheduled_ = false;
    // Set when a reply completed a waiter: the frames behind it wait until the
    // waiting send has returned.
    bool waiterCompleted_ = false;
};

// The one hub of this process.
Hub& TheHub();

// True on the thread of an existing QCoreApplication, where notifiers work.
bool HasEventLoopThread();

// Stops and releases a socket notifier, possibly from inside its own signal.
void DropNotifier(QSocketNotifier*& notifier);

}  // namespace tesmo::platform::detail
