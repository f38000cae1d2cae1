// The files an endpoint keeps in the runtime folder, as programs outside see
// them: name files under their encoded names, and what is left when a process
// dies without closing its endpoints.

#include "platform/endpoint.h"
#include "platform/name_file.h"
#include "platform/runtime_dir.h"
#include "platform/socket_util.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace tesmo::platform {
namespace {

using test::SocketPath;

class EndpointFilesTest : public ::testing::Test {
protected:
    test::ScratchEnvironment env_;
};

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(EndpointFilesTest, NameFileIsNamedByTheEncodedClassAndTitle) {
    struct Case {
        const char* className;
        const char* title;
        const char* fileName;
    };
    const Case cases[] = {
        {"TForm4", "Tesmo", "TForm4@Tesmo.name"},
        {"Plain_.-09az", "AZ", "Plain_.-09az@AZ.name"},
        {"With Blank", "a b", "With%20Blank@a%20b.name"},
        {"at@sign", "x@y", "at%40sign@x%40y.name"},
        {"slash/class", "../up", "slash%2Fclass@..%2Fup.name"},
        {"percent%", "tilde~", "percent%25@tilde%7E.name"},
        {"\xC3\xBC", "\xFF\x01", "%C3%BC@%FF%01.name"},
        {"", "", "@.name"},
    };
    const std::string dir = RuntimeDir();
    for (const Case& c : cases) {
        const auto endpoint = Endpoint::Open(c.className, c.title, nullptr);
        ASSERT_TRUE(endpoint) << c.fileName;
        const std::string path = dir + "/" + c.fileName;
        EXPECT_EQ(Contents(path), std::to_string(endpoint->Handle())) << c.fileName;
        EXPECT_TRUE(Exists(SocketPath(endpoint->Handle()))) << c.fileName;
    }
}

TEST_F(EndpointFilesTest, LeftoversOfADeadProcessAreClearedWhenFound) {
    // What a process killed with its endpoints open leaves: a name file and a
    // socket file nobody listens on; or a name file whose socket is gone.
    struct Case {
        const char* name;
        bool socketFileLeft;
    };
    const Case cases[] = {
        {"socket file left behind", true},
        {"socket file gone", false},
    };
    const std::string dir = RuntimeDir();
    for (const Case& c : cases) {
        const Handle dead = test::UnusedHandle();
        const std::string namePath = NameFilePath(dir, "DeadClass", c.name);
        ASSERT_TRUE(WriteNameFile(namePath, dead, nullptr));
        if (c.socketFileLeft) {
            close(test::RawListen(SocketPath(dead)));
            ASSERT_EQ(ProbeUnix(SocketPath(dead)), SocketProbe::Dead) << c.name;
        }
        EXPECT_EQ(FindEndpoint("DeadClass", c.name), std::nullopt) << c.name;
        EXPECT_FALSE(Exists(namePath)) << c.name;
        EXPECT_FALSE(Exists(SocketPath(dead))) << c.name;
    }

    // A live listener's files stay, even when it is not one of ours.
    const Handle live = test::UnusedHandle();
    const int listener = test::RawListen(SocketPath(live));
    ASSERT_GE(listener, 0);
    const std::string livePath = NameFilePath(dir, "LiveClass", "Live");
    ASSERT_TRUE(WriteNameFile(livePath, live, nullptr));
    EXPECT_EQ(FindEndpoint("LiveClass", "Live"), live);
    EXPECT_TRUE(Exists(livePath));
    close(listener);
}

TEST_F(EndpointFilesTest, BindReplacesADeadSocketFileButNotALiveOne) {
    const std::string dead = SocketPath(test::UnusedHandle());
    close(test::RawListen(dead));
    std::string error;
    const int fd = ListenUnix(dead, &error);
    EXPECT_GE(fd, 0) << error;
    close(fd);

    const std::string live = SocketPath(test::UnusedHandle());
    const int listener = test::RawListen(live);
    ASSERT_GE(listener, 0);
    EXPECT_EQ(ListenUnix(live, &error), -1);
    EXPECT_EQ(errno, EADDRINUSE);
    EXPECT_EQ(ProbeUnix(live), SocketProbe::Listening);
    close(listener);
}

TEST_F(EndpointFilesTest, ClosingRemovesOnlyTheNameFileItWrote) {
    // Between two endpoints of one name, another process may rewrite the name
    // file at any time; the closing endpoint must take away its own file and
    // nothing newer, even one that holds the same text.
    struct Case {
        const char* name;
        bool rewritten;       // the file was written anew after this endpoint's
        bool holdsOwnHandle;  // ... and holds this endpoint's handle
        bool removed;
    };
    const Case cases[] = {
        {"its own file", false, true, true},
        {"a newer endpoint's file", true, false, false},
        {"a newer file with the same text", true, true, false},
    };
    const std::string dir = RuntimeDir();
    for (const Case& c : cases) {
        auto endpoint = Endpoint::Open("TForm1", c.name, nullptr);
        ASSERT_TRUE(endpoint) << c.name;
        const std::string path = NameFilePath(dir, "TForm1", c.name);
        if (c.rewritten) {
            ASSERT_TRUE(WriteNameFile(
                path, c.holdsOwnHandle ? endpoint->Handle() : test::UnusedHandle(), nullptr));
        }
        const std::string before = Contents(path);
        endpoint.reset();
        EXPECT_EQ(!Exists(path), c.removed) << c.name;
        if (!c.removed) {
            EXPECT_EQ(Contents(path), before) << c.name;
        }
        std::remove(path.c_str());
    }
}

}  // namespace
}  // namespace tesmo::platform
