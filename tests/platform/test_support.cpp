/*
 * Gives tests a private environment, child processes with bounded waits, and a hand-made peer for
 * the socket protocol. ScratchEnvironment must exist before anything that depends on the runtime
 * folder, since it works by changing process-wide variables. A pid from ForkChild goes to
 * WaitChild for its code and to ChildReaper as a safety net. The raw functions build and read
 * frames from little-endian words on their own, so that a mistake in the endpoint layer is not
 * mirrored here. Waits for children, endpoints and incoming data take a time limit, so a failing
 * test ends rather than hangs.
 */
#include "tests/platform/test_support.h"

#include "platform/runtime_dir.h"

#include <QRandomGenerator>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace tesmo::platform::test {

namespace {

std::string Getenv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Getenv reports an unset variable as an empty string, so an empty saved value is put back by
// unsetting the variable.
void Restore(const char* name, const std::string& value) {
    if (value.empty()) {
        unsetenv(name);
    } else {
        setenv(name, value.c_str(), 1);
    }
}

using Clock = std::chrono::steady_clock;

// The lowest byte goes first whatever the machine's own order: 0x10003 becomes 03 00 01 00.
void AppendLittleEndian(QByteArray& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

bool MakeAddress(const std::string& path, sockaddr_un* address) {
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, which the copy below includes; a path
    // that exactly fills sun_path is refused rather than cut.
    if (path.size() >= sizeof address->sun_path) {
        return false;
    }
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

ScratchEnvironment::ScratchEnvironment()
    : oldRuntime_(Getenv("XDG_RUNTIME_DIR")),
      oldConfig_(Getenv("XDG_CONFIG_HOME")),
      oldHome_(Getenv("HOME")) {
    // Root comes first because mkdir does not create missing parents. It already exists through
    // QTemporaryDir, so its mkdir fails harmlessly and only the chmod counts.
    for (const std::string& dir : {Root(), Runtime(), Config(), Home()}) {
        mkdir(dir.c_str(), 0700);
        // The umask can take bits away from mkdir's mode; chmod sets exactly 0700.
        chmod(dir.c_str(), 0700);
    }
    setenv("XDG_RUNTIME_DIR", Runtime().c_str(), 1);
    setenv("XDG_CONFIG_HOME", Config().c_str(), 1);
    setenv("HOME", Home().c_str(), 1);
}

// The body runs before dir_ is destroyed, so the variables no longer point at the scratch folders
// when those are deleted.
ScratchEnvironment::~ScratchEnvironment() {
    Restore("XDG_RUNTIME_DIR", oldRuntime_);
    Restore("XDG_CONFIG_HOME", oldConfig_);
    Restore("HOME", oldHome_);
}

pid_t ForkChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 99;
        // An exception must not leave this function in the child, which would then carry on with
        // the parent's test code. It becomes exit code 98 instead.
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        _exit(code);
    }
    return pid;
}

bool ChildEnded(pid_t pid, int* code) {
    int status = 0;
    // With WNOHANG the answer is 0 while the child runs and -1 on error. Both give false, so a
    // child whose code was already collected never counts as ended here.
    if (waitpid(pid, &status, WNOHANG) != pid) {
        return false;
    }
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

int WaitChild(pid_t pid, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int code = 0;
    while (!ChildEnded(pid, &code)) {
        if (Clock::now() > deadline) {
            // After the kill, the blocking waitpid collects the child so that no zombie stays
            // behind.
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return code;
}

// The test for a positive pid matters after a failed fork: given -1, waitpid and kill would
// address other processes. A result of 0 means still running; a child that has ended but was not
// collected is reaped by this very call.
ChildReaper::~ChildReaper() {
    // A child already reaped by WaitChild answers ECHILD and is left alone.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<Handle> FindWithin(const std::string& className, const std::string& title,
                                 int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The lookup comes before the time check, so at least one is made even with a timeout of
        // 0.
        if (const auto handle = FindEndpoint(className, title)) {
            return handle;
        }
        if (Clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool ServeUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        // Serving in slices of 20 ms returns control to the loop, which then tests done() and the
        // deadline again even if no request came in.
        ServeWhileWaiting(done, 0, 20);
    }
    return true;
}

std::string SocketPath(Handle handle) {
    return RuntimeDir() + "/" + std::to_string(handle) + ".sock";
}

int RawConnect(const std::string& path) {
    sockaddr_un address;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!MakeAddress(path, &address) ||
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int RawListen(const std::string& path) {
    sockaddr_un address;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // bind creates the socket file and fails if something already exists at the path. Once listen
    // succeeds, a client can connect before RawAccept is called.
    if (!MakeAddress(path, &address) ||
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

QByteArray RawRequest(std::uint32_t seq, std::uint32_t msg, std::int32_t wParam,
                      std::int32_t lParam, std::uint32_t dwData, const QByteArray& bytes) {
    const bool copyData = msg == 74;
    QByteArray out;
    // The size word does not count itself: five words make 20, and copy-data adds 4 for dwData
    // plus the payload. With 8 payload bytes it says 32, and the whole frame takes 36.
    AppendLittleEndian(out, std::uint32_t(20 + (copyData ? 4 + bytes.size() : 0)));
    // The second word is the frame kind: 1 for a request, 2 for a reply.
    AppendLittleEndian(out, 1);
    AppendLittleEndian(out, seq);
    AppendLittleEndian(out, msg);
    AppendLittleEndian(out, std::uint32_t(wParam));
    AppendLittleEndian(out, std::uint32_t(lParam));
    if (copyData) {
        AppendLittleEndian(out, dwData);
        out.append(bytes);
    }
    return out;
}

QByteArray RawReply(std::uint32_t seq, std::int32_t result) {
    QByteArray out;
    AppendLittleEndian(out, 12);
    AppendLittleEndian(out, 2);
    AppendLittleEndian(out, seq);
    AppendLittleEndian(out, std::uint32_t(result));
    return out;
}

std::uint32_t RawWord(const QByteArray& bytes, qsizetype offset) {
    if (offset < 0 || offset + 4 > bytes.size()) {
        return 0;
    }
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Starting at the highest byte, each round shifts the earlier ones up. The cast to an
        // unsigned byte keeps a value such as 0xFF from being sign-extended over the bits already
        // gathered.
        value = (value << 8) | std::uint8_t(bytes[offset + i]);
    }
    return value;
}

int RawAccept(int listenFd, int timeoutMs) {
    pollfd p{listenFd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) != 1) {
        return -1;
    }
    return accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
}

bool RawWrite(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            send(fd, bytes.data() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += n;
    }
    return true;
}

QByteArray RawRead(int fd, std::size_t n, int timeoutMs) {
    QByteArray out;
    while (std::size_t(out.size()) < n) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) != 1) {
            break;
        }
        char buffer[4096];
        // Asking for no more than is still missing leaves the bytes of a following frame in the
        // socket for the next read.
        const ssize_t got = read(fd, buffer, std::min(sizeof buffer, n - std::size_t(out.size())));
        if (got <= 0) {
            break;
        }
        out.append(buffer, got);
    }
    return out;
}

bool RawSeesClose(int fd, int timeoutMs, QByteArray* extra) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) != 1) {
            return false;
        }
        char buffer[4096];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // An orderly close reads as 0 and a reset as -1; both count as closed. The timeout starts
        // afresh after each piece of data.
        if (got <= 0) {
            return true;
        }
        if (extra) {
            extra->append(buffer, got);
        }
    }
}

Handle UnusedHandle() {
    // Below 2^31 with the pid in the high part: two runs at once differ by
    // pid, one run's handles by the random part.
    const std::uint32_t random = QRandomGenerator::global()->bounded(1u << 16);
    // The mask keeps the top bit clear, and the final 1 makes the handle odd and so never zero.
    // Pid 0x4D2 with random part 0x10 gives 0x04D20011.
    return Handle(((std::uint32_t(getpid()) & 0x7FFF) << 16) | random | 1u);
}

}  // namespace tesmo::platform::test
