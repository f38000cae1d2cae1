// Presence locks seen from other processes.

#include "platform/presence_lock.h"
#include "platform/process.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <csignal>

namespace tesmo::platform {
namespace {

using test::ForkChild;
using test::WaitChild;

TEST(PresenceLockTest, HolderIsSeenUntilKilled) {
    test::ScratchEnvironment env;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = ForkChild([&] {
        // The lock lives in this lambda and pause() keeps the lambda from returning, so the child
        // holds it until it is killed. The answer is sent only after Acquire has returned.
        const auto lock = PresenceLock::Acquire("TESMO_CLOCK");
        const char answer = lock ? '1' : '0';
        (void)!write(ready[1], &answer, 1);
        pause();
        return 0;
    });
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, '1');

    EXPECT_TRUE(PresenceLock::IsHeld("TESMO_CLOCK"));
    EXPECT_FALSE(PresenceLock::IsHeld("Tesmo"));
    // The preset text must come back empty: a lock that is merely held elsewhere yields no lock
    // and no error message.
    std::string error = "untouched";
    EXPECT_FALSE(PresenceLock::Acquire("TESMO_CLOCK", &error));
    EXPECT_EQ(error, "");

    kill(holder, SIGKILL);
    // SIGKILL lets no destructor run, so the lock has to go with the process; waiting first makes
    // sure it has ended before IsHeld looks.
    EXPECT_EQ(WaitChild(holder), -1);
    EXPECT_FALSE(PresenceLock::IsHeld("TESMO_CLOCK"));
    const auto lock = PresenceLock::Acquire("TESMO_CLOCK");
    EXPECT_TRUE(lock);
    EXPECT_TRUE(PresenceLock::IsHeld("TESMO_CLOCK"));
    close(ready[0]);
    close(ready[1]);
}

TEST(PresenceLockTest, StartedProgramsDoNotInheritTheLock) {
    test::ScratchEnvironment env;
    auto lock = PresenceLock::Acquire("Tesmo");
    ASSERT_TRUE(lock);
    const auto pid = StartProgram("sleep 5", "");
    ASSERT_TRUE(pid);
    // The sleep is still running here; had it inherited the lock, the lock would stay held.
    lock.reset();
    EXPECT_FALSE(PresenceLock::IsHeld("Tesmo"));
    kill(pid_t(*pid), SIGKILL);
}

}  // namespace
}  // namespace tesmo::platform
