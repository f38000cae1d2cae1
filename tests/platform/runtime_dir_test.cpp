// The runtime folder is made private and refused when it is not.

#include "platform/runtime_dir.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>

namespace tesmo::platform {
namespace {

TEST(RuntimeDirTest, CreatesAPrivateFolder) {
    test::ScratchEnvironment env;
    const std::string dir = RuntimeDir();
    EXPECT_EQ(dir, env.Runtime() + "/tesmo");
    struct stat info {};
    ASSERT_EQ(stat(dir.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(RuntimeDir(), dir);  // an existing good folder is taken as it is

    // Without XDG_RUNTIME_DIR, or with a relative one, the folder is the
    // per-user one in /tmp; it is removed again when this test made it.
    const std::string fallback = "/tmp/tesmo-" + std::to_string(geteuid());
    const bool existed = access(fallback.c_str(), F_OK) == 0;
    for (const char* value : {static_cast<const char*>(nullptr), "relative/run", "."}) {
        if (value) {
            setenv("XDG_RUNTIME_DIR", value, 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        EXPECT_EQ(RuntimeDir(), fallback) << (value ? value : "unset");
    }
    if (!existed) {
        rmdir(fallback.c_str());
    }
}

TEST(RuntimeDirTest, RefusesFoldersOthersCouldUse) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"open to the group", [](const std::string& d) { mkdir(d.c_str(), 0750); },
         "open to other users"},
        {"open to everyone",
         [](const std::string& d) {
             mkdir(d.c_str(), 0777);
             chmod(d.c_str(), 0777);
         },
         "open to other users"},
        {"a plain file", [](const std::string& d) { close(creat(d.c_str(), 0600)); },
         "is not a folder"},
        {"a link to a private folder",
         [](const std::string& d) {
             mkdir((d + "-real").c_str(), 0700);
             (void)!symlink((d + "-real").c_str(), d.c_str());
         },
         "is not a folder"},
        {"another user's folder",
         [](const std::string& d) {
             mkdir(d.c_str(), 0700);
             (void)!chown(d.c_str(), 4242, 4242);
         },
         "belongs to another user"},
    };
    for (const Case& c : cases) {
        test::ScratchEnvironment env;
        const std::string dir = env.Runtime() + "/tesmo";
        c.make(dir);
        if (std::string(c.says) == "belongs to another user" && geteuid() != 0) {
            continue;  // only the superuser can give a folder away
        }
        std::string error;
        EXPECT_EQ(RuntimeDir(&error), "") << c.name;
        EXPECT_NE(error.find(dir), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace tesmo::platform
