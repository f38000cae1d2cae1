#pragma once
// What the platform tests share: a scratch environment per test and forked
// child processes that play the other side.

#include "platform/endpoint.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <sys/types.h>
#include <cstdint>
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

// Kills and reaps a child still running when the test leaves (a failed
// ASSERT returns early), so that no child of a failed test lives on.
class ChildReaper {
public:
    explicit ChildReaper(pid_t pid) : pid_(pid) {}
    ~ChildReaper();
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;

private:
    pid_t pid_;
};

// Looks for the endpoint until it appears or timeoutMs pass.
std::optional<Handle> FindWithin(const std::string& className, const std::string& title,
                                 int timeoutMs = 5000);

// Serves this process's endpoints until done() holds or timeoutMs pass; true
// when done() held. Unlike ServeWhileWaiting it also notices a condition that
// no request announces (a child that ended), looking every 20 ms.
bool ServeUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// True when the child has ended (it is reaped then and its code kept in *code).
bool ChildEnded(pid_t pid, int* code);

// What a program in another language does: plain sockets and frames put
// together byte by byte, little-endian, without the endpoint layer's code.

// "<runtime folder>/<handle>.sock".
std::string SocketPath(Handle handle);
// A blocking connection to the socket at path; -1 when none can be made.
int RawConnect(const std::string& path);
// A blocking listening socket bound at path; -1 on failure.
int RawListen(const std::string& path);
// A request frame; copy-data (msg 74) carries dwData and bytes after the
// header.
QByteArray RawRequest(std::uint32_t seq, std::uint32_t msg, std::int32_t wParam,
                      std::int32_t lParam, std::uint32_t dwData = 0,
                      const QByteArray& bytes = QByteArray());
// A reply frame.
QByteArray RawReply(std::uint32_t seq, std::int32_t result);
// The little-endian 32-bit word at offset; 0 when bytes end before it.
std::uint32_t RawWord(const QByteArray& bytes, qsizetype offset);
// Waits up to timeoutMs for a connection on listenFd and accepts it; -1 when
// none came.
int RawAccept(int listenFd, int timeoutMs = 5000);
// Writes all of bytes; false when the peer is gone.
bool RawWrite(int fd, const QByteArray& bytes);
// Reads up to n bytes, waiting at most timeoutMs for each piece; fewer come
// back when the peer closes or goes quiet.
QByteArray RawRead(int fd, std::size_t n, int timeoutMs = 5000);
// True when the peer closes the connection within timeoutMs; bytes that
// arrive first are kept in *extra.
bool RawSeesClose(int fd, int timeoutMs = 5000, QByteArray* extra = nullptr);
// A handle no live endpoint has and no earlier run can have left behind: the
// process id and a random part.
Handle UnusedHandle();

}  // namespace tesmo::platform::test
