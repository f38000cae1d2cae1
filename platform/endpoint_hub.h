#pragma once
// Inside the endpoint layer: the process-wide table of endpoints and
// connections and the loop that serves them. Not for use outside platform/.

#include "platform/endpoint.h"
#include "platform/name_file.h"
#include "platform/wire.h"

#include <QByteArray>
#include <QSocketNotifier>

#include <poll.h>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace tesmo::platform::detail {

using Clock = std::chrono::steady_clock;

struct EndpointState {
    Handle handle = 0;
    int listenFd = -1;
    std::string socketPath;
    std::string namePath;
    NameFileIdentity nameFile;
    WindowProc proc;
    bool closed = false;
    QSocketNotifier* notifier = nullptr;
    // Set while accepting is paused for want of descriptors or memory.
    Clock::time_point acceptPausedUntil{};
    int acceptBackoffMs = 0;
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
    long peerPid = 0;                       // the process at the other end; 0 unknown
    std::weak_ptr<EndpointState> endpoint;  // incoming: the endpoint it was accepted on
    QByteArray in;
    std::uint32_t nextSeq = 1;
    std::vector<Waiter*> waiters;  // innermost last
    // Incoming: requests of this connection being served right now (nested
    // ones count too), and whether its endpoint closed meanwhile, so that the
    // connection goes once the last of them is answered.
    int serving = 0;
    bool closeAfterReplies = false;
    bool closed = false;
    QSocketNotifier* notifier = nullptr;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// What one wait polls: the listening sockets, the connections and the watched
// program's descriptor, in that order.
struct PollSet {
    std::vector<std::shared_ptr<EndpointState>> listeners;
    std::vector<ConnectionPtr> connections;
    std::vector<pollfd> fds;
};

class Hub {
public:
    std::optional<Handle> OpenEndpoint(std::string_view className, std::string_view title,
                                       WindowProc proc, std::string* error);
    void CloseEndpoint(Handle handle);
    std::optional<Handle> Find(std::string_view className, std::string_view title);
    // timeoutMs negative: wait as long as it takes. With quietBound, the time
    // counts from the last request served meanwhile instead of from the start.
    std::optional<std::int32_t> Send(Handle target, const RequestFrame& request,
                                     int timeoutMs = -1, bool quietBound = false);
    // Whether a window procedure of this process is serving a request that
    // came from the process behind endpoint target right now.
    bool ServingRequestFrom(Handle target);
    // The process behind endpoint target; 0 when it cannot be reached.
    long PeerProcessOf(Handle target);
    WaitResult Serve(const std::function<bool()>& ready, std::int64_t pid, int timeoutMs);

    bool OwnsEndpoint(Handle handle) const;

    void PostQuit(int exitCode);
    void ForgetAfterFork();
    bool quitRequested = false;
    // Calls of accept on the listening sockets, for tests that check the
    // accept loop does not spin.
    std::uint64_t acceptCalls = 0;

private:
    std::int32_t Dispatch(const std::shared_ptr<EndpointState>& state, const Message& message);
    ConnectionPtr Outgoing(Handle target);
    void AddConnection(const ConnectionPtr& connection);
    void CloseConnection(const ConnectionPtr& connection);
    void AcceptAll(const std::shared_ptr<EndpointState>& state);
    bool AcceptPaused(EndpointState& state) const;
    void PauseAccepting(const std::shared_ptr<EndpointState>& state);
    int MsUntilAcceptResumes() const;
    bool ReadSome(const ConnectionPtr& connection);
    bool ProcessFrames(const ConnectionPtr& connection);
    bool TakeReply(const ConnectionPtr& connection, const ParsedFrame& frame);
    void ServeRequest(const ConnectionPtr& connection, const ParsedFrame& frame);
    bool ProcessBuffered();
    bool WriteAll(const ConnectionPtr& connection, const QByteArray& bytes,
                  Clock::time_point deadline = Clock::time_point::max());
    bool WaitWritable(const ConnectionPtr& connection, Clock::time_point deadline);
    PollSet GatherPollSet(int programFd) const;
    void ServeReady(const PollSet& set);
    void EnsureNotifiers();
    void ScheduleDrain();

    std::map<Handle, std::shared_ptr<EndpointState>> endpoints_;
    std::vector<ConnectionPtr> connections_;
    std::map<Handle, ConnectionPtr> outgoing_;
    std::size_t incoming_ = 0;  // connections in connections_ that are not outgoing
public:
    // The processes whose requests are being served right now, innermost last.
    std::vector<long> servingStack;

private:
    // Requests being served right now, by the process they came from.
    std::map<long, int> servingFrom_;
    // When the last request served by this process was answered or begun.
    Clock::time_point lastServed_{};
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
