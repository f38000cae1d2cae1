// SIGTERM, SIGINT and SIGHUP: the first reaches the program's own handler
// through its event loop; a second ends the program at once, even while the
// first is still being handled.

#include "platform/termination_signals.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace tesmo::platform {
namespace {

// One byte from fd within timeoutMs; nullopt when none came.
std::optional<char> ReadByteWithin(int fd, int timeoutMs) {
    pollfd ready{fd, POLLIN, 0};
    char byte = 0;
    if (poll(&ready, 1, timeoutMs) != 1 || read(fd, &byte, 1) != 1) {
        return std::nullopt;
    }
    return byte;
}

// A child with an event loop and the handler installed; it writes "r" to
// toParent once ready, then runs its loop and ends with the loop's code.
// onFirstSignal gets the write end of the pipe.
pid_t ChildWithHandler(const int (&toParent)[2], const std::function<void(int)>& onFirstSignal) {
    return test::ForkChild([&toParent, &onFirstSignal] {
        close(toParent[0]);
        int argc = 1;
        char name[] = "termination-test-child";
        char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        const int toParentEnd = toParent[1];
        if (!InstallTerminationHandler(
                [&onFirstSignal, toParentEnd] { onFirstSignal(toParentEnd); })) {
            return 10;
        }
        (void)!write(toParentEnd, "r", 1);
        return app.exec();
    });
}

TEST(TerminationSignalsTest, TheFirstSignalIsHandledFromTheEventLoop) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        int toParent[2];
        ASSERT_EQ(pipe(toParent), 0);
        const pid_t child = ChildWithHandler(toParent, [](int) { QCoreApplication::exit(7); });
        const test::ChildReaper reaper(child);
        close(toParent[1]);
        ASSERT_EQ(ReadByteWithin(toParent[0], 5000), 'r') << signal;
        ASSERT_EQ(kill(child, signal), 0);
        // Ended by the signal's default action instead, the code would be -1.
        EXPECT_EQ(test::WaitChild(child), 7) << signal;
        close(toParent[0]);
    }
}

TEST(TerminationSignalsTest, ASecondSignalEndsAtOnceWhileTheFirstIsStillBeingHandled) {
    int toParent[2];
    ASSERT_EQ(pipe(toParent), 0);
    // An orderly end that hangs: the first signal's handler does not return
    // for a long while.
    const pid_t child = ChildWithHandler(toParent, [](int toParentEnd) {
        (void)!write(toParentEnd, "f", 1);
        std::this_thread::sleep_for(std::chrono::seconds(30));
        QCoreApplication::exit(7);
    });
    const test::ChildReaper reaper(child);
    close(toParent[1]);
    ASSERT_EQ(ReadByteWithin(toParent[0], 5000), 'r');
    ASSERT_EQ(kill(child, SIGTERM), 0);
    ASSERT_EQ(ReadByteWithin(toParent[0], 5000), 'f');
    ASSERT_EQ(kill(child, SIGTERM), 0);
    EXPECT_EQ(test::WaitChild(child, 10000), 128 + SIGTERM);
    close(toParent[0]);
}

}  // namespace
}  // namespace tesmo::platform
