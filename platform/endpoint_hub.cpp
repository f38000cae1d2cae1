#include "platform/endpoint_hub.h"

#include "platform/socket_util.h"
#include "platform/window_messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace tesmo::platform::detail {

namespace {

// Received bytes a connection may hold before it is no longer read from while
// this process is busy writing: two full frames.
constexpr qsizetype kMaxBuffered = qsizetype(2 * kMaxFrameBytes);
constexpr std::size_t kReadChunk = 64 * 1024;
// How long accepting pauses after accept found no descriptor or memory: at
// first briefly, doubling while the shortage lasts. Connections made
// meanwhile wait in the listening socket's queue.
constexpr int kAcceptBackoffFirstMs = 100;
constexpr int kAcceptBackoffMaxMs = 1000;

// Milliseconds from now until then, rounded up, at least 0.
int MsUntil(Clock::time_point then) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(then - Clock::now()).count();
    return int(std::clamp<std::int64_t>(left, 0, 24 * 3600 * 1000));
}

// The program a wait watches (pid 0: none), through a process descriptor when
// the kernel has them, else by looking now and then.
class ProgramWatch {
public:
    explicit ProgramWatch(std::int64_t pid) : pid_(pid) {
        if (pid_ > 0) {
            fd_ = int(syscall(SYS_pidfd_open, pid_t(pid_), 0));
            goneAtStart_ = fd_ < 0 && errno == ESRCH;
        }
    }
    ~ProgramWatch() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    ProgramWatch(const ProgramWatch&) = delete;
    ProgramWatch& operator=(const ProgramWatch&) = delete;

    int Fd() const { return fd_; }
    bool GoneAtStart() const { return goneAtStart_; }
    // Without a descriptor: whether the program has ended by now.
    bool GoneByLooking() const {
        return pid_ > 0 && fd_ < 0 && kill(pid_t(pid_), 0) != 0 && errno == ESRCH;
    }
    // A poll wait cut short so that a program without descriptor is looked at.
    int LimitWait(int waitMs) const {
        if (pid_ > 0 && fd_ < 0) {
            return waitMs < 0 ? 100 : std::min(waitMs, 100);
        }
        return waitMs;
    }

private:
    std::int64_t pid_;
    int fd_ = -1;
    bool goneAtStart_ = false;
};

}  // namespace

void DropNotifier(QSocketNotifier*& notifier) {
    if (notifier) {
        notifier->setEnabled(false);
        // The notifier may be the one whose signal is being handled right now.
        notifier->deleteLater();
        notifier = nullptr;
    }
}

// All endpoints and connections of this process, and the loop that serves
// them. One per process, used from the event loop's thread only.
Hub& TheHub() {
    // Never destroyed: endpoints may outlive static destruction order.
    static Hub* hub = [] {
        pthread_atfork(nullptr, nullptr, [] { TheHub().ForgetAfterFork(); });
        return new Hub;
    }();
    return *hub;
}

bool HasEventLoopThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

void Hub::AddConnection(const ConnectionPtr& connection) {
    connection->peerPid = PeerProcess(connection->fd);
    connections_.push_back(connection);
    if (!connection->outgoing) {
        ++incoming_;
    }
    EnsureNotifiers();
}

void Hub::CloseConnection(const ConnectionPtr& connection) {
    if (connection->closed) {
        return;
    }
    connection->closed = true;
    DropNotifier(connection->notifier);
    close(connection->fd);
    connection->fd = -1;
    connection->in.clear();
    for (Waiter* waiter : connection->waiters) {
        waiter->done = true;
        waiter->result.reset();
    }
    connection->waiters.clear();
    connections_.erase(std::remove(connections_.begin(), connections_.end(), connection),
                       connections_.end());
    if (!connection->outgoing) {
        --incoming_;
    }
    if (connection->outgoing) {
        auto it = outgoing_.find(connection->target);
        if (it != outgoing_.end() && it->second == connection) {
            outgoing_.erase(it);
        }
    }
}

void Hub::AcceptAll(const std::shared_ptr<EndpointState>& state) {
    while (!state->closed && !AcceptPaused(*state)) {
        ++acceptCalls;
        const int fd = AcceptSameUser(state->listenFd);
        if (fd == kAcceptNoneWaiting) {
            return;
        }
        if (fd == kAcceptNoResources) {
            PauseAccepting(state);
            return;
        }
        state->acceptBackoffMs = 0;
        if (fd < 0) {
            continue;  // refused: another user, or a peer already gone
        }
        // Closed at once rather than left in the queue: the peer learns now
        // that it will not be served.
        if (incoming_ >= kMaxIncomingConnections) {
            close(fd);
            continue;
        }
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        connection->endpoint = state;
        AddConnection(connection);
    }
}

bool Hub::AcceptPaused(EndpointState& state) const {
    if (state.acceptPausedUntil == Clock::time_point{}) {
        return false;
    }
    if (Clock::now() < state.acceptPausedUntil) {
        return true;
    }
    state.acceptPausedUntil = {};
    return false;
}

// Stops taking connections on this endpoint for a while. Retrying at once
// would fail the same way for as long as the shortage lasts, busily; the
// connections already open go on being served meanwhile.
void Hub::PauseAccepting(const std::shared_ptr<EndpointState>& state) {
    state->acceptBackoffMs = state->acceptBackoffMs == 0
                                 ? kAcceptBackoffFirstMs
                                 : std::min(2 * state->acceptBackoffMs, kAcceptBackoffMaxMs);
    state->acceptPausedUntil = Clock::now() + std::chrono::milliseconds(state->acceptBackoffMs);
    if (!state->notifier) {
        return;
    }
    state->notifier->setEnabled(false);
    std::weak_ptr<EndpointState> weak = state;
    QTimer::singleShot(state->acceptBackoffMs, state->notifier, [this, weak] {
        const auto locked = weak.lock();
        if (locked && !locked->closed && locked->notifier) {
            locked->notifier->setEnabled(true);
            AcceptAll(locked);
        }
    });
}

// How long a wait may poll before a paused endpoint takes connections again;
// -1 when none is paused.
int Hub::MsUntilAcceptResumes() const {
    int soonest = -1;
    for (const auto& [handle, state] : endpoints_) {
        if (state->acceptPausedUntil != Clock::time_point{}) {
            const int ms = MsUntil(state->acceptPausedUntil);
            soonest = soonest < 0 ? ms : std::min(soonest, ms);
        }
    }
    return soonest;
}

// Reads what has arrived; false when the connection is (now) closed.
bool Hub::ReadSome(const ConnectionPtr& connection) {
    if (connection->closed) {
        return false;
    }
    const qsizetype old = connection->in.size();
    connection->in.resize(old + qsizetype(kReadChunk));
    const ssize_t got = recv(connection->fd, connection->in.data() + old, kReadChunk, MSG_DONTWAIT);
    connection->in.resize(old + std::max<qsizetype>(got, 0));
    if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR))) {
        return true;
    }
    CloseConnection(connection);
    return false;
}

// Handles the complete frames at the front of the connection's buffer. Stops
// early when a reply completes a waiting send. True when any frame was
// handled.
bool Hub::ProcessFrames(const ConnectionPtr& connection) {
    bool handled = false;
    while (!connection->closed && !waiterCompleted_) {
        const ParsedFrame frame = ParseFrame(connection->in);
        if (frame.status == ParsedFrame::Status::Incomplete) {
            break;
        }
        handled = true;
        if (frame.status == ParsedFrame::Status::Malformed) {
            CloseConnection(connection);
            break;
        }
        if (frame.status == ParsedFrame::Status::Reply) {
            if (!TakeReply(connection, frame)) {
                CloseConnection(connection);
            }
            break;
        }
        // Requests travel only towards the endpoint a connection was made to.
        if (connection->outgoing) {
            CloseConnection(connection);
            break;
        }
        ServeRequest(connection, frame);
    }
    return handled;
}

// Completes the waiting send a reply answers; false when it answers none.
bool Hub::TakeReply(const ConnectionPtr& connection, const ParsedFrame& frame) {
    // Replies come back innermost first on one connection: the peer cannot
    // answer an outer request while it waits for the inner one's sender.
    if (connection->waiters.empty() || connection->waiters.back()->seq != frame.reply.seq) {
        return false;
    }
    Waiter* waiter = connection->waiters.back();
    connection->waiters.pop_back();
    waiter->done = true;
    waiter->result = frame.reply.result;
    waiterCompleted_ = true;
    connection->in.remove(0, qsizetype(frame.length));
    return true;
}

// Answers one request with its window procedure's result. A request that
// arrives after its endpoint closed, while an earlier request of the same
// connection is still being served, is answered 0 unserved, as a send to a
// window that no longer exists.
void Hub::ServeRequest(const ConnectionPtr& connection, const ParsedFrame& frame) {
    const std::shared_ptr<EndpointState> state = connection->endpoint.lock();
    const bool live = state && !state->closed;
    if (!live && !connection->closeAfterReplies) {
        CloseConnection(connection);
        return;
    }
    // Copy the request out: serving it may read more into the buffer.
    const QByteArray bytes = frame.request.bytes.toByteArray();
    Message message;
    message.msg = frame.request.msg;
    message.wParam = frame.request.wParam;
    message.lParam = frame.request.lParam;
    message.dwData = frame.request.dwData;
    message.bytes = bytes;
    const std::uint32_t seq = frame.request.seq;
    connection->in.remove(0, qsizetype(frame.length));
    ++connection->serving;
    const long from = connection->peerPid;
    ++servingFrom_[from];
    servingStack.push_back(from);
    lastServed_ = Clock::now();
    const std::int32_t result = live ? Dispatch(state, message) : 0;
    servingStack.pop_back();
    if (--servingFrom_[from] == 0) {
        servingFrom_.erase(from);
    }
    lastServed_ = Clock::now();
    --connection->serving;
    if (!connection->closed) {
        QByteArray reply;
        AppendReply(reply, ReplyFrame{seq, result});
        WriteAll(connection, reply);
    }
    // The endpoint closed while this was served: the connection goes once
    // every request it carried has its answer.
    if (connection->closeAfterReplies && connection->serving == 0) {
        CloseConnection(connection);
    }
}

// Handles frames already buffered on any connection; true when any was.
bool Hub::ProcessBuffered() {
    bool handled = false;
    const std::vector<ConnectionPtr> all = connections_;
    for (const ConnectionPtr& connection : all) {
        if (waiterCompleted_) {
            break;
        }
        handled = ProcessFrames(connection) || handled;
    }
    return handled;
}

std::int32_t Hub::Dispatch(const std::shared_ptr<EndpointState>& state, const Message& message) {
    std::int32_t result = 0;
    if (state->proc) {
        try {
            result = state->proc(message);
        } catch (...) {
            result = 0;
        }
    }
    if (message.msg == kWmQuit) {
        PostQuit(message.wParam);
    }
    return result;
}

bool Hub::WriteAll(const ConnectionPtr& connection, const QByteArray& bytes,
                   Clock::time_point deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (connection->closed) {
            return false;
        }
        const ssize_t n = send(connection->fd, bytes.data() + sent,
                               std::size_t(bytes.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if ((n < 0 && errno != EAGAIN) || !WaitWritable(connection, deadline)) {
            CloseConnection(connection);
            return false;
        }
    }
    return true;
}

// Waits until the connection takes more bytes. Meanwhile keeps reading
// everyone (without serving: that could put another frame in the middle of
// the one being written), so that a peer busy writing to us cannot block us
// both. False on a poll error or when the deadline passes.
bool Hub::WaitWritable(const ConnectionPtr& connection, Clock::time_point deadline) {
    const std::vector<ConnectionPtr> all = connections_;
    std::vector<pollfd> fds;
    for (const ConnectionPtr& other : all) {
        const short events =
            (other == connection ? POLLOUT : 0) | (other->in.size() < kMaxBuffered ? POLLIN : 0);
        fds.push_back({other->fd, events, 0});
    }
    const int waitMs = deadline == Clock::time_point::max() ? -1 : MsUntil(deadline);
    const int n = poll(fds.data(), nfds_t(fds.size()), waitMs);
    if (n < 0 && errno != EINTR) {
        return false;
    }
    if (n == 0 && waitMs >= 0) {
        return false;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
            ReadSome(all[i]);
        }
    }
    return true;
}

WaitResult Hub::Serve(const std::function<bool()>& ready, std::int64_t pid, int timeoutMs) {
    const ProgramWatch program(pid);
    const auto finish = [this](WaitResult result) {
        ScheduleDrain();
        return result;
    };
    if (program.GoneAtStart()) {
        return finish(WaitResult::ProgramEnded);
    }
    const Clock::time_point deadline = timeoutMs >= 0
                                           ? Clock::now() + std::chrono::milliseconds(timeoutMs)
                                           : Clock::time_point::max();
    for (;;) {
        waiterCompleted_ = false;
        if (ready()) {
            return finish(WaitResult::Ready);
        }
        if (ProcessBuffered()) {
            continue;
        }
        int waitMs = -1;
        if (timeoutMs >= 0) {
            waitMs = MsUntil(deadline);
            if (waitMs == 0) {
                return finish(WaitResult::TimedOut);
            }
        }
        if (program.GoneByLooking()) {
            return finish(WaitResult::ProgramEnded);
        }
        waitMs = program.LimitWait(waitMs);
        PollSet set = GatherPollSet(program.Fd());
        if (const int resumeMs = MsUntilAcceptResumes(); resumeMs >= 0) {
            waitMs = waitMs < 0 ? resumeMs : std::min(waitMs, resumeMs);
        }
        const int n = poll(set.fds.data(), nfds_t(set.fds.size()), waitMs);
        if (n < 0 && errno != EINTR) {
            return finish(WaitResult::TimedOut);
        }
        if (n <= 0) {
            continue;
        }
        if (program.Fd() >= 0 && set.fds.back().revents) {
            return finish(WaitResult::ProgramEnded);
        }
        ServeReady(set);
    }
}

// Listening sockets whose accepting is paused are left out (as descriptor
// -1, which poll skips), so that their queue does not wake every poll.
PollSet Hub::GatherPollSet(int programFd) const {
    PollSet set;
    for (const auto& [handle, state] : endpoints_) {
        set.listeners.push_back(state);
        set.fds.push_back({AcceptPaused(*state) ? -1 : state->listenFd, POLLIN, 0});
    }
    set.connections = connections_;
    for (const ConnectionPtr& connection : set.connections) {
        set.fds.push_back({connection->fd, POLLIN, 0});
    }
    if (programFd >= 0) {
        set.fds.push_back({programFd, POLLIN, 0});
    }
    return set;
}

// Accepts on the listening sockets that poll found ready, then reads and
// serves the ready connections until a reply completes a waiting send.
void Hub::ServeReady(const PollSet& set) {
    for (std::size_t i = 0; i < set.listeners.size(); ++i) {
        if (set.fds[i].revents) {
            AcceptAll(set.listeners[i]);
        }
    }
    const std::size_t first = set.listeners.size();
    for (std::size_t i = 0; i < set.connections.size() && !waiterCompleted_; ++i) {
        if (set.fds[first + i].revents && ReadSome(set.connections[i])) {
            ProcessFrames(set.connections[i]);
        }
    }
}

bool Hub::ServingRequestFrom(Handle target) {
    if (servingFrom_.empty()) {
        return false;
    }
    const long pid = PeerProcessOf(target);
    return pid != 0 && servingFrom_.count(pid) != 0;
}

long Hub::PeerProcessOf(Handle target) {
    if (endpoints_.count(target) != 0) {
        return long(getpid());
    }
    const ConnectionPtr connection = Outgoing(target);
    return connection ? connection->peerPid : 0;
}

std::optional<std::int32_t> Hub::Send(Handle target, const RequestFrame& request, int timeoutMs,
                                      bool quietBound) {
    EnsureNotifiers();
    auto local = endpoints_.find(target);
    if (local != endpoints_.end()) {
        const std::shared_ptr<EndpointState> state = local->second;
        Message message;
        message.msg = request.msg;
        message.wParam = request.wParam;
        message.lParam = request.lParam;
        message.dwData = request.dwData;
        message.bytes = request.bytes;
        return Dispatch(state, message);
    }
    const ConnectionPtr connection = Outgoing(target);
    if (!connection) {
        return std::nullopt;
    }
    Waiter waiter;
    waiter.seq = connection->nextSeq++;
    RequestFrame frame = request;
    frame.seq = waiter.seq;
    QByteArray bytes;
    AppendRequest(bytes, frame);
    connection->waiters.push_back(&waiter);
    const auto done = [&waiter] { return waiter.done; };
    if (timeoutMs < 0) {
        if (WriteAll(connection, bytes)) {
            Serve(done, 0, -1);
        }
    } else {
        const auto bound = std::chrono::milliseconds(timeoutMs);
        Clock::time_point deadline = Clock::now() + bound;
        bool written = WriteAll(connection, bytes, deadline);
        while (written && Serve(done, 0, MsUntil(deadline)) == WaitResult::TimedOut &&
               !waiter.done) {
            // A peer that keeps sending requests while it works on ours is
            // alive: a quiet bound waits on for as long as it does.
            if (quietBound && lastServed_ + bound > Clock::now()) {
                deadline = lastServed_ + bound;
                continue;
            }
            // A reply arriving later would be taken for the next request's.
            CloseConnection(connection);
            break;
        }
    }
    // Closing the connection has completed the waiter; otherwise the reply did.
    auto& waiters = connection->waiters;
    waiters.erase(std::remove(waiters.begin(), waiters.end(), &waiter), waiters.end());
    return waiter.done ? waiter.result : std::nullopt;
}

void Hub::EnsureNotifiers() {
    if (!HasEventLoopThread()) {
        return;
    }
    for (const auto& [handle, state] : endpoints_) {
        if (!state->notifier) {
            state->notifier = new QSocketNotifier(state->listenFd, QSocketNotifier::Read);
            std::weak_ptr<EndpointState> weak = state;
            QObject::connect(state->notifier, &QSocketNotifier::activated, [this, weak] {
                if (const auto locked = weak.lock()) {
                    AcceptAll(locked);
                }
            });
        }
    }
    for (const ConnectionPtr& connection : connections_) {
        if (!connection->notifier) {
            connection->notifier = new QSocketNotifier(connection->fd, QSocketNotifier::Read);
            std::weak_ptr<Connection> weak = connection;
            QObject::connect(connection->notifier, &QSocketNotifier::activated, [this, weak] {
                const ConnectionPtr locked = weak.lock();
                if (locked && ReadSome(locked)) {
                    waiterCompleted_ = false;
                    ProcessFrames(locked);
                    ScheduleDrain();
                }
            });
        }
    }
}

// Frames that arrived together with a reply stay in their buffer while the
// send returns; the event loop serves them once it runs again.
void Hub::ScheduleDrain() {
    if (drainScheduled_ || !HasEventLoopThread()) {
        return;
    }
    const bool pending = std::any_of(connections_.begin(), connections_.end(), [](const auto& c) {
        return ParseFrame(c->in).status != ParsedFrame::Status::Incomplete;
    });
    if (!pending) {
        return;
    }
    drainScheduled_ = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
            drainScheduled_ = false;
            waiterCompleted_ = false;
            ProcessBuffered();
            ScheduleDrain();
        },
        Qt::QueuedConnection);
}

void Hub::PostQuit(int exitCode) {
    quitRequested = true;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
    }
}

// A forked child is a new process: it must neither answer for its parent's
// endpoints nor read its parent's connections, and the files stay the
// parent's. The notifiers belong to the parent's event loop and are left
// alone.

}  // namespace tesmo::platform::detail
