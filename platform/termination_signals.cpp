#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <utility>

namespace tesmo::platform {

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Shared with the handler, which may run on any thread: lock-free atomics
// are safe to touch there.
std::atomic<int> signalsSeen{0};
std::atomic<int> pipeWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// What the event loop calls on the first signal; only ever touched on the
// event loop's thread.
std::function<void()>& FirstSignalCall() {
    static std::function<void()> call;
    return call;
}

void OnTerminationSignal(int signal) {
    if (signalsSeen.fetch_add(1) > 0) {
        _exit(128 + signal);
    }
    const int savedErrno = errno;
    const char byte = char(signal);
    // A full pipe already holds a byte the loop has not read yet; that is
    // enough to wake it.
    (void)!write(pipeWriteEnd.load(), &byte, 1);
    errno = savedErrno;
}

void DrainAndCall(int readEnd) {
    char bytes[16];
    while (read(readEnd, bytes, sizeof bytes) > 0) {
    }
    static bool called = false;
    if (called) {
        return;
    }
    called = true;
    if (const std::function<void()> call = FirstSignalCall()) {
        call();
    }
}

}  // namespace

bool InstallTerminationHandler(std::function<void()> onFirstSignal) {
    FirstSignalCall() = std::move(onFirstSignal);
    if (pipeWriteEnd.load() >= 0) {
        return true;
    }
    if (!QCoreApplication::instance()) {
        return false;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    pipeWriteEnd.store(ends[1]);
    // Lives as long as the application, like the handlers.
    auto* notifier =
        new QSocketNotifier(ends[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated,
                     [readEnd = ends[0]] { DrainAndCall(readEnd); });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Blocked while the handler runs, so that two signals arriving together
    // still count as two, one after the other.
    for (const int signal : kTerminationSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    action.sa_flags = SA_RESTART;
    bool installed = true;
    for (const int signal : kTerminationSignals) {
        installed = sigaction(signal, &action, nullptr) == 0 && installed;
    }
    return installed;
}

}  // namespace tesmo::platform
