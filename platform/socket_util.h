#pragma once
// Unix stream sockets as the endpoints use them: non-blocking, closed on exec,
// and talking only to processes of the same user.

#include <string>

namespace tesmo::platform {

// Binds and listens on path. A socket file there that nobody listens on any
// more (its process died) is removed first. The descriptor, or -1 with errno
// kept from the failing call (EADDRINUSE when a live socket has the path) and
// the reason in *error.
int ListenUnix(const std::string& path, std::string* error);

// What is at a socket path.
enum class SocketProbe {
    Listening,  // a connection was made (and closed again at once)
    Dead,       // a socket file nobody listens on: its process died
    Missing,    // nothing at the path
    Unknown,    // something else: not a socket, busy, no permission
};

// Looks at the socket at path by connecting to it. Costs a connection to a
// live listener, so it is for the paths that failed otherwise.
SocketProbe ProbeUnix(const std::string& path);

// Removes the socket file at path when nobody listens on it. A process that
// binds the same path between the probe and the removal would lose its file;
// the path names a random handle, and its old owner is dead, so that takes a
// new endpoint drawing that very handle at that very moment.
bool RemoveDeadSocket(const std::string& path);

// Connects to the socket at path and checks that its owner is this user. The
// descriptor, or -1 when nobody listens there, the listener is busy or it
// belongs to someone else.
int ConnectUnix(const std::string& path);

// What AcceptSameUser answers instead of a descriptor.
inline constexpr int kAcceptNoneWaiting = -1;
// One was refused (another user) or had already gone.
inline constexpr int kAcceptRefused = -2;
// Out of descriptors or memory (EMFILE, ENFILE, ENOBUFS, ENOMEM): the
// connection stays queued, and trying again at once fails the same way.
inline constexpr int kAcceptNoResources = -3;

// Accepts one waiting connection: its descriptor, or one of the answers above.
int AcceptSameUser(int listenFd);

// The process id at the other end of a connected Unix socket (the kernel's
// peer credentials, taken when the connection was made); 0 when unknown.
long PeerProcess(int fd);

}  // namespace tesmo::platform
