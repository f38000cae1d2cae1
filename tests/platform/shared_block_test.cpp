// Shared blocks between processes.

#include "platform/shared_block.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cstring>

namespace tesmo::platform {
namespace {

using test::ForkChild;
using test::WaitChild;

constexpr Handle kHandle = 1234567;

TEST(SharedBlockTest, BytesCrossBetweenProcesses) {
    const auto block = SharedBlock::Create(kHandle);
    ASSERT_TRUE(block);
    for (std::size_t i = 0; i < SharedBlock::kSize; ++i) {
        block->Data()[i] = std::uint8_t(i * 7);
    }
    // The child checks every byte through its own mapping and answers by
    // writing into the block.
    const pid_t child = ForkChild([] {
        const auto view = SharedBlock::Open(kHandle);
        if (!view) {
            return 1;
        }
        for (std::size_t i = 0; i < SharedBlock::kSize; ++i) {
            if (view->Data()[i] != std::uint8_t(i * 7)) {
                return 2;
            }
        }
        std::memcpy(view->Data() + SharedBlock::kSize - 6, "reply", 6);
        return 0;
    });
    ASSERT_EQ(WaitChild(child), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(block->Data()) + SharedBlock::kSize - 6, "reply");
}

TEST(SharedBlockTest, CreatorRemovesTheNameAndReplacesStaleOnes) {
    // A block left behind under the name (its creator died) is replaced.
    const std::string name = SharedBlock::NameFor(kHandle + 1);
    const int stale = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(stale, 0);
    ASSERT_EQ(ftruncate(stale, 100), 0);
    close(stale);
    {
        const auto block = SharedBlock::Create(kHandle + 1);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->Data()[SharedBlock::kSize - 1], 0);
        EXPECT_TRUE(SharedBlock::Open(kHandle + 1));
    }
    std::string error;
    EXPECT_FALSE(SharedBlock::Open(kHandle + 1, &error));
    EXPECT_NE(error.find(name), std::string::npos);
}

TEST(SharedBlockTest, OpenRefusesBlocksItCannotTrust) {
    struct Case {
        const char* name;
        Handle handle;
        off_t size;
        uid_t owner;  // 0: this user
    };
    const Case cases[] = {
        {"smaller than a block", kHandle + 2, 100, 0},
        {"another user's block", kHandle + 3, off_t(SharedBlock::kSize), 4242},
    };
    for (const Case& c : cases) {
        const std::string name = SharedBlock::NameFor(c.handle);
        const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0) << c.name;
        ASSERT_EQ(ftruncate(fd, c.size), 0);
        if (c.owner != 0 && fchown(fd, c.owner, c.owner) != 0) {
            close(fd);
            shm_unlink(name.c_str());
            continue;  // not allowed to give it away here
        }
        close(fd);
        EXPECT_FALSE(SharedBlock::Open(c.handle)) << c.name;
        shm_unlink(name.c_str());
    }
}

}  // namespace
}  // namespace tesmo::platform
