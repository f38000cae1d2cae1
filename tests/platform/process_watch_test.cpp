// Watching another process: its end is reported once, from the event loop,
// by a process descriptor or by looking now and then.

#include "platform/process_watch.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <climits>
#include <functional>

namespace tesmo::platform {
namespace {

using Means = ProcessWatch::Means;

// The watch needs an event loop: an application of its own for each test,
// since the rest of this program runs without one.
class ProcessWatchTest : public ::testing::Test {
protected:
    // Runs the event loop until done() holds or timeoutMs pass.
    static bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }

    static pid_t WaitingChild() {
        return test::ForkChild([] {
            for (;;) {
                pause();
            }
            return 0;
        });
    }

    int argc_ = 1;
    char name_[24] = "process-watch-test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
};

TEST_F(ProcessWatchTest, ReportsTheEndOnceByEitherMeans) {
    for (const Means means : {Means::ProcessDescriptor, Means::Looking}) {
        SCOPED_TRACE(means == Means::Looking ? "looking" : "process descriptor");
        const pid_t child = WaitingChild();
        const test::ChildReaper reaper(child);
        int ends = 0;
        const auto watch = ProcessWatch::Start(
            child, [&ends] { ++ends; }, means);
        ASSERT_TRUE(watch);
        if (means == Means::Looking) {
            EXPECT_EQ(watch->UsedMeans(), Means::Looking);
        }
        // Long enough for a few looks at a process that is still there.
        EXPECT_FALSE(RunEventsUntil([&ends] { return ends > 0; }, 3 * kProcessLookEveryMs));

        ASSERT_EQ(kill(child, SIGKILL), 0);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        EXPECT_TRUE(RunEventsUntil([&ends] { return ends > 0; }, 5000));
        EXPECT_TRUE(watch->Ended());
        RunEventsUntil([] { return false; }, 3 * kProcessLookEveryMs);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(ProcessWatchTest, AProcessGoneAlreadyIsReportedFromTheEventLoopUnlessTheWatchIsGone) {
    const pid_t child = test::ForkChild([] { return 0; });
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    for (const Means means : {Means::ProcessDescriptor, Means::Looking}) {
        int ends = 0;
        auto watch = ProcessWatch::Start(
            child, [&ends] { ++ends; }, means);
        ASSERT_TRUE(watch);
        EXPECT_EQ(ends, 0) << "not from inside Start, where the caller is not ready for it";
        EXPECT_TRUE(RunEventsUntil([&ends] { return ends > 0; }, 5000));

        ends = 0;
        watch = ProcessWatch::Start(
            child, [&ends] { ++ends; }, means);
        ASSERT_TRUE(watch);
        watch.reset();
        RunEventsUntil([] { return false; }, 3 * kProcessLookEveryMs);
        EXPECT_EQ(ends, 0) << "a watch that was stopped calls nothing";
    }
}

TEST_F(ProcessWatchTest, NoWatchForWhatIsNoProcessId) {
    for (const std::int64_t pid : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{INT_MAX} + 1}) {
        EXPECT_EQ(ProcessWatch::Start(pid, [] {}), nullptr) << pid;
    }
}

}  // namespace
}  // namespace tesmo::platform
