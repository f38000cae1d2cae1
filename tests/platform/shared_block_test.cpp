// Shared blocks between processes.

#include "platform/shared_block.h"
#include "platform/endpoint.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>

namespace tesmo::platform {
namespace {

using test::ForkChild;
using test::WaitChild;

// Leaves a block under the name of handle h, as a process that died would;
// false when that fails. owner 0: this user.
bool LeaveBlock(Handle h, off_t size, uid_t owner = 0) {
    const std::string name = SharedBlock::NameFor(h);
    // O_EXCL makes this fail when the name is already taken, so an existing block is never resized
    // or given away.
    const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        return false;
    }
    // For owner 0 the fchown is skipped and the block stays with this user. Closing the descriptor
    // afterwards leaves the block in place, because a shared memory object lasts until its name is
    // unlinked.
    const bool ok = ftruncate(fd, size) == 0 && (owner == 0 || fchown(fd, owner, owner) == 0);
    close(fd);
    if (!ok) {
        shm_unlink(name.c_str());
    }
    return ok;
}

TEST(SharedBlockTest, BytesCrossBetweenProcesses) {
    // Every test draws its handles afresh, so that a block a crashed run left
    // behind cannot be in the way.
    const Handle handle = test::UnusedHandle();
    const auto block = SharedBlock::Create(handle);
    ASSERT_TRUE(block);
    for (std::size_t i = 0; i < SharedBlock::kSize; ++i) {
        // The product is cut to eight bits: i = 37 gives 259, stored as 3. As 7 is odd, the
        // pattern repeats only after 256 bytes, so a shifted view would show up.
        block->Data()[i] = std::uint8_t(i * 7);
    }
    // The child checks every byte through its own mapping and answers by
    // writing into the block.
    const pid_t child = ForkChild([handle] {
        // Opened by name rather than through the mapping inherited from the parent, so this tests
        // Open as well. Exit code 1 means it could not be opened, 2 that a byte differed.
        const auto view = SharedBlock::Open(handle);
        if (!view) {
            return 1;
        }
        for (std::size_t i = 0; i < SharedBlock::kSize; ++i) {
            if (view->Data()[i] != std::uint8_t(i * 7)) {
                return 2;
            }
        }
        // Five letters and the final NUL fill exactly the last six bytes, so the parent can read
        // them as a C string that ends at the block's end.
        std::memcpy(view->Data() + SharedBlock::kSize - 6, "reply", 6);
        return 0;
    });
    // The child's end is what orders the two sides: the parent reads the answer only after the
    // child has written it and exited.
    ASSERT_EQ(WaitChild(child), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(block->Data()) + SharedBlock::kSize - 6, "reply");
}

TEST(SharedBlockTest, CreatorRemovesTheNameAndReplacesStaleOnes) {
    // A block left behind under the name (its creator died) is replaced.
    const Handle handle = test::UnusedHandle();
    const std::string name = SharedBlock::NameFor(handle);
    const int stale = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(stale, 0);
    // Only 100 bytes, less than a block, so that reusing this object as it stands would not do.
    ASSERT_EQ(ftruncate(stale, 100), 0);
    close(stale);
    {
        const auto block = SharedBlock::Create(handle);
        ASSERT_TRUE(block);
        // The last byte lies beyond the stale 100 bytes; reading it as 0 shows that the new block
        // has its full length and starts cleared.
        EXPECT_EQ(block->Data()[SharedBlock::kSize - 1], 0);
        EXPECT_TRUE(SharedBlock::Open(handle));
    }
    std::string error;
    // The block went out of scope above and took its name with it, so Open finds nothing and its
    // message has to mention the name.
    EXPECT_FALSE(SharedBlock::Open(handle, &error));
    EXPECT_NE(error.find(name), std::string::npos);
}

TEST(SharedBlockTest, IsPrivateToItsUser) {
    const Handle handle = test::UnusedHandle();
    const std::string name = SharedBlock::NameFor(handle);
    // For user 1000 and handle 42 this is "/tesmo-1000-TESMOMAP42"; the user id keeps the names of
    // different users apart.
    EXPECT_EQ(name, "/tesmo-" + std::to_string(geteuid()) + "-TESMOMAP" + std::to_string(handle));
    // With an empty mask nothing narrows the mode that Create asks for, so the 0600 seen below
    // must be its own doing. The mask belongs to the whole process and is put back afterwards.
    const mode_t oldMask = umask(0);
    {
        const auto block = SharedBlock::Create(handle);
        ASSERT_TRUE(block);
        struct stat info {};
        // On Linux, POSIX shared memory objects appear as files in /dev/shm; the name already
        // begins with the slash.
        ASSERT_EQ(stat(("/dev/shm" + name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_uid, geteuid());
        EXPECT_EQ(info.st_size, off_t(kSharedBlockCreatedSize)) << "the data and the turn word";
    }
    umask(oldMask);
}

TEST(SharedBlockTest, CreateReplacesOnlyBlocksLeftByTheDead) {
    test::ScratchEnvironment env;
    struct Case {
        const char* name;
        enum { NoEndpoint, OwnEndpoint, LiveOtherEndpoint } endpoint;
        uid_t owner;  // of the block found; 0: this user
        bool replaced;
    };
    const Case cases[] = {
        {"its endpoint is gone", Case::NoEndpoint, 0, true},
        {"the caller owns its endpoint", Case::OwnEndpoint, 0, true},
        {"another process's live endpoint", Case::LiveOtherEndpoint, 0, false},
        {"another user's block", Case::NoEndpoint, 4242, false},
    };
    for (const Case& c : cases) {
        if (c.owner != 0 && geteuid() != 0) {
            continue;  // only the superuser can give a block away
        }
        std::unique_ptr<Endpoint> own;
        int listener = -1;
        Handle handle = test::UnusedHandle();
        if (c.endpoint == Case::OwnEndpoint) {
            own = Endpoint::Open("BlockOwner", c.name, nullptr);
            ASSERT_TRUE(own);
            // An endpoint brings its own handle, so the block has to be left under that one
            // instead of the handle drawn above.
            handle = own->Handle();
        } else if (c.endpoint == Case::LiveOtherEndpoint) {
            // A bare listening socket on the handle's path plays the other process: it is live,
            // yet no Endpoint of this process owns it. It has to stay open until Create has
            // looked.
            listener = test::RawListen(test::SocketPath(handle));
            ASSERT_GE(listener, 0);
        }
        // Left only after the endpoint is set up, so that Create finds both the block and the
        // state of its handle as the case describes.
        ASSERT_TRUE(LeaveBlock(handle, 100, c.owner)) << c.name;
        std::string error;
        const auto block = SharedBlock::Create(handle, &error);
        EXPECT_EQ(bool(block), c.replaced) << c.name << ": " << error;
        if (block) {
            EXPECT_EQ(block->Data()[SharedBlock::kSize - 1], 0) << c.name;
        }
        // A refused block is still there under its name, and nothing else would remove it. A
        // replaced one belongs to `block`, which removes the name when it goes out of scope.
        if (!block) {
            shm_unlink(SharedBlock::NameFor(handle).c_str());
        }
        if (listener >= 0) {
            close(listener);
        }
    }
}

TEST(SharedBlockTest, OpenRefusesBlocksItCannotTrust) {
    struct Case {
        const char* name;
        off_t size;
        uid_t owner;  // 0: this user
    };
    // Each row has a single reason to be refused: the short block is this user's own, and the
    // foreign one has the full size.
    const Case cases[] = {
        {"smaller than a block", 100, 0},
        {"another user's block", off_t(SharedBlock::kSize), 4242},
    };
    for (const Case& c : cases) {
        if (c.owner != 0 && geteuid() != 0) {
            // The foreign block is the last row, so the size check has already run when an
            // ordinary user's run is marked as skipped here.
            GTEST_SKIP() << "only the superuser can give a block away";
        }
        const Handle handle = test::UnusedHandle();
        ASSERT_TRUE(LeaveBlock(handle, c.size, c.owner)) << c.name;
        std::string error;
        EXPECT_FALSE(SharedBlock::Open(handle, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // Open does not take the name away when it refuses, so the test clears up what LeaveBlock
        // made.
        shm_unlink(SharedBlock::NameFor(handle).c_str());
    }
}

}  // namespace
}  // namespace tesmo::platform
