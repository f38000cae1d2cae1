// The real host program with a saved frame far larger than the screen: the
// window it shows lies inside the screen, as the X server sees it, and the
// frame it saves at close is that window's.

#include <gtest/gtest.h>

#include <cstdio>

#include <signal.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "platform/endpoint.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/window_messages.h"
#include "shared/protocol/endpoint_names.h"
#include "tests/host_program/program_folder.h"

namespace tesmo {
namespace {

struct XFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct XConnectionCloser {
    void operator()(xcb_connection_t* x) const { xcb_disconnect(x); }
};
using XConnection = std::unique_ptr<xcb_connection_t, XConnectionCloser>;

// The frame of the mapped top-level window titled title; nothing while there
// is none. Without a window manager top-level windows are the root's
// children and their positions are screen positions.
std::optional<XFrame> MappedWindowTitled(xcb_connection_t* x, xcb_window_t root,
                                         const std::string& title) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr), &std::free);
    if (!tree) {
        return std::nullopt;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr),
            &std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            continue;
        }
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> name(
            xcb_get_property_reply(x,
                                   xcb_get_property(x, 0, children[i], XCB_ATOM_WM_NAME,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                   nullptr),
            &std::free);
        if (!name) {
            continue;
        }
        const std::string text(static_cast<const char*>(xcb_get_property_value(name.get())),
                               static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
        if (text != title) {
            continue;
        }
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(x, xcb_get_geometry(x, children[i]), nullptr), &std::free);
        if (geometry) {
            return XFrame{geometry->x, geometry->y, geometry->width, geometry->height};
        }
    }
    return std::nullopt;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SavedFrameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Make());
        dir_ = folder_.Path();
        // Not a first start: the install is recorded.
        auto key = platform::RegistryKey::Open("\\Software\\Tesmo Software\\Tesmo", true);
        ASSERT_TRUE(key && key->WriteString("%PATH%", dir_));
    }

    void TearDown() override {
        if (pid_ != 0) {
            ::kill(static_cast<pid_t>(pid_), SIGKILL);
            ::waitpid(static_cast<pid_t>(pid_), nullptr, WNOHANG);
        }
    }

    static platform::WaitResult Serve(std::int64_t pid, int milliseconds) {
        return platform::ServeWhileWaiting([] { return false; }, pid, milliseconds);
    }

    tesmo::testing::ProgramFolder folder_;
    std::string dir_;
    std::int64_t pid_ = 0;
};

TEST_F(SavedFrameWindow, AHugeSavedFrameOpensInsideTheScreen) {
    std::ofstream(dir_ + "Tesmo.ini", std::ios::binary) << "COORD1=0,0,30000,30000\r\n";
    XConnection x(xcb_connect(nullptr, nullptr));
    ASSERT_EQ(xcb_connection_has_error(x.get()), 0) << "no X display";
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data;

    const auto pid = platform::StartProgram("\"" + dir_ + "tesmo\"", dir_);
    ASSERT_TRUE(pid.has_value());
    pid_ = *pid;
    const std::string title(protocol::kAreaWindowTitle);
    std::optional<XFrame> frame;
    for (int waited = 0; waited < 20000 && !frame; waited += 50) {
        if (Serve(pid_, 50) == platform::WaitResult::ProgramEnded) {
            break;
        }
        frame = MappedWindowTitled(x.get(), screen->root, title);
    }
    ASSERT_TRUE(frame) << "the host showed no window";
    EXPECT_GE(frame->x, 0);
    EXPECT_GE(frame->y, 0);
    EXPECT_LE(frame->x + frame->width, screen->width_in_pixels);
    EXPECT_LE(frame->y + frame->height, screen->height_in_pixels);

    // Closed as the user closes it, the host keeps the frame it showed, so
    // the next start does not ask for the huge one again.
    const auto area =
        platform::FindEndpoint(protocol::kAreaWindowClass, protocol::kAreaWindowTitle);
    ASSERT_TRUE(area);
    platform::SendMessageWithin(*area, platform::kWmClose, 0, 0, 20000);
    ASSERT_EQ(Serve(pid_, 20000), platform::WaitResult::ProgramEnded);
    pid_ = 0;
    // (Read from the file, not compared with the frame seen above: under load
    // the server may report the window before its last move.)
    const std::string ini = ReadAll(dir_ + "Tesmo.ini");
    const std::size_t at = ini.find("COORD1=");
    ASSERT_NE(at, std::string::npos) << ini;
    int left = -1, top = -1, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(ini.c_str() + at, "COORD1=%d,%d,%d,%d", &left, &top, &width, &height), 4);
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(left + width, screen->width_in_pixels) << ini;
    EXPECT_LE(top + height, screen->height_in_pixels) << ini;
}

}  // namespace
}  // namespace tesmo
