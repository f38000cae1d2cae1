/*
 * Creates, connects, probes and accepts Unix stream sockets, with the kernel's peer credentials
 * deciding whether the other end is the same user. Listening ties the parts together: when the
 * path is taken, the file there is probed by a connection, removed if dead, and the bind is tried
 * once more. Failures travel through errno, so the code saves or sets it around calls that could
 * change it.
 */
#include "platform/socket_util.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace tesmo::platform {

namespace {

bool MakeAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // The path needs room for its closing zero: with the 108 bytes Linux gives sun_path, 107
    // characters fit and 108 are refused, not cut short.
    if (path.size() >= sizeof address->sun_path) {
        return false;
    }
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerIsSameUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == geteuid();
}

}  // namespace

int ListenUnix(const std::string& path, std::string* error) {
    sockaddr_un address;
    if (!MakeAddress(path, &address)) {
        errno = ENAMETOOLONG;
        if (error) {
            *error = "The socket path " + path + " is too long.";
        }
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) {
            *error = std::string("Cannot create a socket: ") + std::strerror(errno);
        }
        return -1;
    }
    const auto bound = [&] {
        return bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    };
    // The order matters: a bind that succeeds at once never probes or removes anything, and a
    // second bind follows only a successful removal. Whichever step fails last leaves its errno
    // for the message below.
    const bool ok = (bound() || (errno == EADDRINUSE && RemoveDeadSocket(path) && bound())) &&
                    listen(fd, SOMAXCONN) == 0;
    if (!ok) {
        // Building the message and closing the descriptor may both change errno, which the caller
        // is to get from the failing step.
        const int saved = errno;
        if (error) {
            *error = "Cannot listen on " + path + ": " + std::strerror(saved);
        }
        close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

int ConnectUnix(const std::string& path) {
    sockaddr_un address;
    if (!MakeAddress(path, &address)) {
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // A Unix socket connects at once or not at all; EAGAIN means a full
    // backlog, which counts as not reachable now.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        !PeerIsSameUser(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

SocketProbe ProbeUnix(const std::string& path) {
    sockaddr_un address;
    if (!MakeAddress(path, &address)) {
        return SocketProbe::Unknown;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return SocketProbe::Unknown;
    }
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Taken before close can overwrite it; it has meaning only when the connection failed.
    const int saved = errno;
    close(fd);
    if (connected) {
        return SocketProbe::Listening;
    }
    switch (saved) {
        case ECONNREFUSED:
            return SocketProbe::Dead;
        case ENOENT:
            return SocketProbe::Missing;
        default:
            return SocketProbe::Unknown;
    }
}

bool RemoveDeadSocket(const std::string& path) {
    struct stat info {};
    // lstat does not follow a link, so a link to a socket is not taken for one. The probe comes
    // last, so that no connection is attempted for a file already ruled out.
    if (lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != geteuid() ||
        ProbeUnix(path) != SocketProbe::Dead) {
        // The checks leave errno at some other value, or untouched; this makes ListenUnix report
        // the path as in use.
        errno = EADDRINUSE;
        return false;
    }
    return unlink(path.c_str()) == 0;
}

int AcceptSameUser(int listenFd) {
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        switch (errno) {
            case EAGAIN:
#if EWOULDBLOCK != EAGAIN
            case EWOULDBLOCK:
#endif
            // A descriptor that is closed or not listening is answered like an empty queue, not
            // like a refused connection.
            case EBADF:
            case EINVAL:
                return kAcceptNoneWaiting;
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM:
                return kAcceptNoResources;
            default:
                return kAcceptRefused;
        }
    }
    if (!PeerIsSameUser(fd)) {
        close(fd);
        return kAcceptRefused;
    }
    return fd;
}

long PeerProcess(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return 0;
    }
    return credentials.pid;
}

}  // namespace tesmo::platform
