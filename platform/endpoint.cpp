/*
 * Opens, finds and closes message endpoints and offers the free functions that send to them. The
 * public functions are thin: they fill a RequestFrame or pass their arguments on to the one Hub of
 * the process, whose Send and Serve do the exchange. The Hub methods here keep three tables in
 * step: endpoints_ for this process's own windows, connections_ for the open sockets, and
 * outgoing_ for the one connection kept per target. An endpoint has to be opened before
 * FindEndpoint can turn its class and title into the handle that sends need.
 */
#include "platform/endpoint.h"

#include "platform/endpoint_hub.h"
#include "platform/name_file.h"
#include "platform/runtime_dir.h"
#include "platform/socket_util.h"
#include "platform/window_messages.h"

#include <QRandomGenerator>

#include <poll.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace tesmo::platform {

namespace detail {

// Works in a fixed order: bind the socket, write the name file, then register the state. A lookup
// that reads the new name file therefore finds a socket already listening. A failure at any step
// leaves endpoints_ unchanged.
std::optional<Handle> Hub::OpenEndpoint(std::string_view className, std::string_view title,
                                        WindowProc proc, std::string* error) {
    const std::string dir = RuntimeDir(error);
    if (dir.empty()) {
        return std::nullopt;
    }
    auto state = std::make_shared<EndpointState>();
    state->proc = std::move(proc);
    state->namePath = NameFilePath(dir, className, title);
    for (int attempt = 0; attempt < 1000 && state->listenFd < 0; ++attempt) {
        // The upper bound is exclusive, so handles run from 1 to 2147483646 and are never 0 or
        // negative.
        const Handle candidate = Handle(QRandomGenerator::system()->bounded(1, 2147483647));
        if (endpoints_.count(candidate)) {
            continue;
        }
        const std::string path = dir + "/" + std::to_string(candidate) + ".sock";
        std::string why;
        const int fd = ListenUnix(path, &why);
        if (fd >= 0) {
            state->handle = candidate;
            state->listenFd = fd;
            // Reads the errno left by ListenUnix, so no call may come in between. A handle in use
            // is worth another draw; other errors end the attempt.
            state->socketPath = path;
        } else if (errno != EADDRINUSE) {
            if (error) {
                *error = why;
            }
            return std::nullopt;
        }
    }
    if (state->listenFd < 0) {
        if (error) {
            *error = "No free endpoint handle in " + dir;
        }
        return std::nullopt;
    }
    // No Endpoint object exists yet whose destructor would clean up, so the socket and its file
    // are removed by hand.
    if (!WriteNameFile(state->namePath, state->handle, error, &state->nameFile)) {
        close(state->listenFd);
        unlink(state->socketPath.c_str());
        return std::nullopt;
    }
    // Registered first, because EnsureNotifiers walks endpoints_ to find sockets without a
    // notifier.
    endpoints_[state->handle] = state;
    EnsureNotifiers();
    return state->handle;
}

// An unknown handle is ignored. This matters after a fork: the child's tables are empty, so
// destroying an inherited Endpoint there leaves the parent's files in place.
void Hub::CloseEndpoint(Handle handle) {
    auto it = endpoints_.find(handle);
    if (it == endpoints_.end()) {
        return;
    }
    // This copy keeps the state alive past the erase, so the connections below can still be
    // matched against it.
    const std::shared_ptr<EndpointState> state = it->second;
    endpoints_.erase(it);
    state->closed = true;
    // The notifier goes before the descriptor is closed, so it never watches a number the system
    // may hand out again.
    DropNotifier(state->notifier);
    close(state->listenFd);
    unlink(state->socketPath.c_str());
    // A newer endpoint of the same name may have taken the name file over.
    RemoveNameFileIf(state->namePath, handle, &state->nameFile);
    // A connection with a request in progress (the window may be closing
    // itself while it serves one) stays until that request is answered.
    const std::vector<ConnectionPtr> all = connections_;
    // Walks a copy because CloseConnection erases from connections_.
    for (const ConnectionPtr& connection : all) {
        if (!connection->outgoing && connection->endpoint.lock() == state) {
            if (connection->serving > 0) {
                connection->closeAfterReplies = true;
            } else {
                CloseConnection(connection);
            }
        }
    }
}

// Finding means proving alive: an endpoint of another process counts only if a connection to it
// stands or can be made. That connection stays in outgoing_ and serves the sends that follow.
std::optional<Handle> Hub::Find(std::string_view className, std::string_view title) {
    const std::string dir = RuntimeDir();
    if (dir.empty()) {
        return std::nullopt;
    }
    const std::string namePath = NameFilePath(dir, className, title);
    const std::optional<Handle> handle = ReadNameFile(namePath);
    if (!handle) {
        return std::nullopt;
    }
    if (endpoints_.count(*handle)) {
        return handle;
    }
    // A kept connection whose peer has gone is noticed here, so a name file
    // left by a dead process does not count as found.
    auto kept = outgoing_.find(*handle);
    if (kept != outgoing_.end()) {
        // Copied because ReadSome may close the connection, which erases the outgoing_ entry that
        // kept points to.
        ConnectionPtr connection = kept->second;
        pollfd probe{connection->fd, POLLIN, 0};
        // Does not wait. A hang-up also counts as ready; ReadSome then closes the connection and
        // Outgoing below has to connect anew. Real data is merely buffered.
        if (poll(&probe, 1, 0) > 0) {
            ReadSome(connection);
        }
    }
    if (Outgoing(*handle)) {
        return handle;
    }
    // Left by a process that died without closing its endpoint: clear it
    // away, so that the next lookup and the next bind of that handle find
    // nothing in their way. A busy or foreign socket is left alone.
    const std::string socketPath = dir + "/" + std::to_string(*handle) + ".sock";
    const SocketProbe probe = ProbeUnix(socketPath);
    if (probe == SocketProbe::Dead || probe == SocketProbe::Missing) {
        RemoveDeadSocket(socketPath);
        RemoveNameFileIf(namePath, *handle, nullptr);
    }
    return std::nullopt;
}

bool Hub::OwnsEndpoint(Handle handle) const {
    return endpoints_.count(handle) != 0;
}

// Returns the kept connection to target or makes one; nullptr when it cannot be reached. Using one
// connection per target lets TakeReply match replies to nested sends, innermost first.
ConnectionPtr Hub::Outgoing(Handle target) {
    auto it = outgoing_.find(target);
    if (it != outgoing_.end()) {
        if (!it->second->closed) {
            return it->second;
        }
        outgoing_.erase(it);
    }
    const std::string dir = RuntimeDir();
    if (dir.empty()) {
        return nullptr;
    }
    const int fd = ConnectUnix(dir + "/" + std::to_string(target) + ".sock");
    if (fd < 0) {
        return nullptr;
    }
    auto connection = std::make_shared<Connection>();
    connection->fd = fd;
    connection->outgoing = true;
    connection->target = target;
    // The fields must be set before this call: AddConnection reads the peer's process id from fd
    // and counts the connection as incoming unless outgoing is set.
    AddConnection(connection);
    outgoing_[target] = connection;
    return connection;
}

// Runs in the child right after a fork. Closing the descriptors affects the child's copies alone,
// and no file is unlinked, so the parent goes on serving.
void Hub::ForgetAfterFork() {
    for (auto& [handle, state] : endpoints_) {
        close(state->listenFd);
        state->closed = true;
        state->notifier = nullptr;
    }
    for (const ConnectionPtr& connection : connections_) {
        close(connection->fd);
        connection->closed = true;
        connection->notifier = nullptr;
        for (Waiter* waiter : connection->waiters) {
            // A send that was waiting at the fork stops waiting in the child, since the reply
            // belongs to the parent.
            waiter->done = true;
        }
    }
    endpoints_.clear();
    connections_.clear();
    outgoing_.clear();
    incoming_ = 0;
    // Left true, it would make ScheduleDrain return early in the child, waiting for a queued call
    // that may never run there.
    drainScheduled_ = false;
    quitRequested = false;
}

}  // namespace detail

using detail::TheHub;

namespace {

// timeoutMs negative: no bound.
std::optional<std::int32_t> SendCopyDataFor(Handle target, std::int32_t wParam,
                                            std::uint32_t dwData, QByteArrayView bytes,
                                            int timeoutMs) {
    // Checked before anything is written, so an oversized payload fails without disturbing the
    // connection or other sends on it.
    if (std::size_t(bytes.size()) > kMaxCopyDataBytes) {
        return std::nullopt;
    }
    RequestFrame request;
    request.msg = kWmCopyData;
    request.wParam = wParam;
    request.dwData = dwData;
    // Just a view: the caller's bytes must stay valid until Send returns. An endpoint of this
    // process reads them in place.
    request.bytes = bytes;
    return TheHub().Send(target, request, timeoutMs);
}

// timeoutMs negative: no bound; quietBound: see Hub::Send.
std::optional<std::int32_t> SendMessageFor(Handle target, std::uint32_t msg, std::int32_t wParam,
                                           std::int32_t lParam, int timeoutMs, bool quietBound) {
    if (msg == kWmCopyData) {
        // A copy-data request without its record would be malformed.
        return std::nullopt;
    }
    RequestFrame request;
    request.msg = msg;
    request.wParam = wParam;
    request.lParam = lParam;
    return TheHub().Send(target, request, timeoutMs, quietBound);
}

}  // namespace

std::unique_ptr<Endpoint> Endpoint::Open(std::string_view className, std::string_view title,
                                         WindowProc proc, std::string* error) {
    const std::optional<platform::Handle> handle =
        TheHub().OpenEndpoint(className, title, std::move(proc), error);
    // The constructor is private, which rules out make_unique.
    return handle ? std::unique_ptr<Endpoint>(new Endpoint(*handle)) : nullptr;
}

// May run inside the endpoint's own window procedure: CloseEndpoint then keeps the connection
// until the request being served has its reply.
Endpoint::~Endpoint() {
    TheHub().CloseEndpoint(handle_);
}

std::optional<Handle> FindEndpoint(std::string_view className, std::string_view title) {
    return TheHub().Find(className, title);
}

std::optional<std::int32_t> SendMessage(Handle target, std::uint32_t msg, std::int32_t wParam,
                                        std::int32_t lParam) {
    return SendMessageFor(target, msg, wParam, lParam, -1, false);
}

std::optional<std::int32_t> SendCopyData(Handle target, std::int32_t wParam, std::uint32_t dwData,
                                         QByteArrayView bytes) {
    return SendCopyDataFor(target, wParam, dwData, bytes, -1);
}

std::optional<std::int32_t> SendMessageWithin(Handle target, std::uint32_t msg, std::int32_t wParam,
                                              std::int32_t lParam, int timeoutMs) {
    // A negative time would mean no bound. A remaining time of -5 thus becomes 0 and gives up at
    // the first check instead of waiting forever.
    return SendMessageFor(target, msg, wParam, lParam, std::max(timeoutMs, 0), false);
}

std::optional<std::int32_t> SendCopyDataWithin(Handle target, std::int32_t wParam,
                                               std::uint32_t dwData, QByteArrayView bytes,
                                               int timeoutMs) {
    return SendCopyDataFor(target, wParam, dwData, bytes, std::max(timeoutMs, 0));
}

std::optional<std::int32_t> SendMessageWhileAlive(Handle target, std::uint32_t msg,
                                                  std::int32_t wParam, std::int32_t lParam,
                                                  int silenceMs) {
    // The true makes the bound move: with silenceMs 3000 and a request last served at 2 s, the
    // check at 3 s extends the deadline to 5 s.
    return SendMessageFor(target, msg, wParam, lParam, std::max(silenceMs, 0), true);
}

bool ServingRequestFrom(Handle target) {
    return TheHub().ServingRequestFrom(target);
}

std::optional<std::int64_t> PeerProcessId(Handle target) {
    // May open a connection just to learn the id; 0 stands for an endpoint that cannot be reached.
    const long pid = TheHub().PeerProcessOf(target);
    return pid > 0 ? std::optional<std::int64_t>(pid) : std::nullopt;
}

std::optional<std::int64_t> CurrentRequestSender() {
    // The innermost request is at the back. A direct call to an endpoint of this process pushes
    // nothing, so inside one the outer remote sender is still reported.
    const auto& stack = TheHub().servingStack;
    if (stack.empty() || stack.back() <= 0) {
        return std::nullopt;
    }
    return stack.back();
}

void PostQuit(int exitCode) {
    TheHub().PostQuit(exitCode);
}

bool QuitRequested() {
    // PostQuit sets this flag at once, ahead of the queued exit, so a wait notices the quit while
    // the event loop is not running.
    return TheHub().quitRequested;
}

WaitResult ServeWhileWaiting(const std::function<bool()>& ready, std::int64_t pid, int timeoutMs) {
    // An empty ready is allowed and tested first, as calling it would throw. The wait then ends by
    // a quit request, the program's end or the time limit.
    return TheHub().Serve([&ready] { return QuitRequested() || (ready && ready()); }, pid,
                          timeoutMs);
}

}  // namespace tesmo::platform
