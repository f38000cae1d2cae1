#pragma once
// Unix stream sockets as the endpoints use them: non-blocking, closed on exec,
// and talking only to processes of the same user.

#include <string>

namespace tesmo::platform {

// Binds and listens on path. The descriptor, or -1 with errno kept from the
// failing call (EADDRINUSE when the path is taken) and the reason in *error.
int ListenUnix(const std::string& path, std::string* error);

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

}  // namespace tesmo::platform
