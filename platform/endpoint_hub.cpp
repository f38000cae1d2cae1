#include "platform/endpoint_hub.h"

#include "platform/socket_util.h"
#include "platform/window_messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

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
    connections_.push_back(connection);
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
    if (connection->outgoing) {
        auto it = outgoing_.find(connection->target);
        if (it != outgoing_.end() && it->second == connection) {
            outgoing_.erase(it);
        }
    }
}

void Hub::AcceptAll(const std::shared_ptr<EndpointState>& state) {
    while (!state->closed) {
        const int fd = AcceptSameUser(state->listenFd);
        if (fd == -1) {
            return;
        }
        if (fd < 0) {
            continue;  // refused: another user, or a peer already gone
        }
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        connection->endpoint = state;
        AddConnection(connection);
    }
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
            // Replies come back innermost first on one connection.
            if (connection->waiters.empty() || connection->waiters.back()->seq != frame.reply.seq) {
                CloseConnection(connection);
                break;
            }
            Waiter* waiter = connection->waiters.back();
            connection->waiters.pop_back();
            waiter->done = true;
            waiter->result = frame.reply.result;
            waiterCompleted_ = true;
            connection->in.remove(0, qsizetype(frame.length));
            break;
        }
        const std::shared_ptr<EndpointState> state = connection->endpoint.lock();
        if (connection->outgoing || !state || state->closed) {
            CloseConnection(connection);
            break;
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
        const std::int32_t result = Dispatch(state, message);
        if (!connection->closed) {
            QByteArray reply;
            AppendReply(reply, ReplyFrame{seq, result});
            WriteAll(connection, reply);
        }
    }
    return handled;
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

bool Hub::WriteAll(const ConnectionPtr& connection, const QByteArray& bytes) {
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
        if (n < 0 && errno != EAGAIN) {
            CloseConnection(connection);
            return false;
        }
        // The peer's buffer is full. Keep reading everyone (without serving:
        // that could put another frame in the middle of this one), so that a
        // peer busy writing to us cannot block us both.
        const std::vector<ConnectionPtr> all = connections_;
        std::vector<pollfd> fds;
        for (const ConnectionPtr& other : all) {
            const short events = (other == connection ? POLLOUT : 0) |
                                 (other->in.size() < kMaxBuffered ? POLLIN : 0);
            fds.push_back({other->fd, events, 0});
        }
        if (poll(fds.data(), nfds_t(fds.size()), -1) < 0 && errno != EINTR) {
            CloseConnection(connection);
            return false;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                ReadSome(all[i]);
            }
        }
    }
    return true;
}

void Hub::WaitUntil(const std::function<bool()>& done) {
    Serve(done, 0, -1);
}

WaitResult Hub::Serve(const std::function<bool()>& ready, std::int64_t pid, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int pidFd = -1;
    if (pid > 0) {
        pidFd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
        if (pidFd < 0 && errno == ESRCH) {
            return WaitResult::ProgramEnded;
        }
    }
    const auto finish = [&](WaitResult result) {
        if (pidFd >= 0) {
            close(pidFd);
        }
        ScheduleDrain();
        return result;
    };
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
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return finish(WaitResult::TimedOut);
            }
            waitMs = int(left.count()) + 1;
        }
        // Without a process descriptor, look at the program now and then.
        if (pid > 0 && pidFd < 0) {
            if (kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
                return finish(WaitResult::ProgramEnded);
            }
            waitMs = waitMs < 0 ? 100 : std::min(waitMs, 100);
        }
        std::vector<std::shared_ptr<EndpointState>> listeners;
        std::vector<pollfd> fds;
        for (const auto& [handle, state] : endpoints_) {
            listeners.push_back(state);
            fds.push_back({state->listenFd, POLLIN, 0});
        }
        const std::vector<ConnectionPtr> all = connections_;
        for (const ConnectionPtr& connection : all) {
            fds.push_back({connection->fd, POLLIN, 0});
        }
        if (pidFd >= 0) {
            fds.push_back({pidFd, POLLIN, 0});
        }
        const int n = poll(fds.data(), nfds_t(fds.size()), waitMs);
        if (n < 0 && errno != EINTR) {
            return finish(WaitResult::TimedOut);
        }
        if (n <= 0) {
            continue;
        }
        if (pidFd >= 0 && fds.back().revents) {
            return finish(WaitResult::ProgramEnded);
        }
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            if (fds[i].revents) {
                AcceptAll(listeners[i]);
            }
        }
        for (std::size_t i = 0; i < all.size() && !waiterCompleted_; ++i) {
            if (fds[listeners.size() + i].revents && ReadSome(all[i])) {
                ProcessFrames(all[i]);
            }
        }
    }
}

std::optional<std::int32_t> Hub::Send(Handle target, const RequestFrame& request) {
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
    if (WriteAll(connection, bytes)) {
        WaitUntil([&waiter] { return waiter.done; });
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
