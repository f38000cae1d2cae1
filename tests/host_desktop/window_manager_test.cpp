// The host's windows under a real window manager (openbox on a display of
// the test's own): they keep no frame of the manager's, lie where the
// program puts them, stay out of the taskbar and the pager, and "Always On
// Top" keeps the area window above a window opened after it. The control
// window, which has no window, shows nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/area/area_window.h"
#include "host/config/configuration_dialog.h"
#include "scene3d/gl/offscreen_context.h"
#include "tests/host_desktop/virtual_display.h"
#include "tests/host_integration/in_process_host.h"

namespace tesmo::testing {
namespace {

VirtualDisplay* gDisplay = nullptr;

constexpr int kWaitMs = 10000;

bool Contains(const std::vector<std::uint32_t>& values, std::uint32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Serves the host until the condition holds, at most kWaitMs.
bool PumpUntil(InProcessHost& h, const std::function<bool()>& condition) {
    for (int waited = 0; waited < kWaitMs; waited += 20) {
        if (condition()) {
            return true;
        }
        h.Pump(20);
    }
    return condition();
}

xcb_window_t XWindowOf(QWidget& window) {
    return static_cast<xcb_window_t>(window.winId());
}

bool Managed(QWidget& window) {
    return Contains(gDisplay->Property32(gDisplay->Root(), "_NET_CLIENT_LIST"), XWindowOf(window));
}

bool HasState(QWidget& window, const char* state) {
    return Contains(gDisplay->Property32(XWindowOf(window), "_NET_WM_STATE"),
                    gDisplay->Atom(state));
}

// Sets "Always On Top" as the user does: in the configuration dialog, then Ok.
void ChooseAlwaysOnTop(InProcessHost& h, bool onTop) {
    h.control->ShowConfiguration();
    ConfigurationDialog& dialog = h.control->Configuration();
    auto* box = dialog.findChild<QCheckBox*>("alwaysOnTopBox");
    ASSERT_NE(box, nullptr);
    if (box->isChecked() != onTop) {
        box->click();
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == "Ok") {
            button->click();
        }
    }
}

// An ordinary window of another program, with the manager's frame.
class OtherProgramsWindow {
public:
    OtherProgramsWindow() : x_(xcb_connect(gDisplay->Name().c_str(), nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        window_ = xcb_generate_id(x_);
        const std::uint32_t background = screen->white_pixel;
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, window_, screen->root, 150, 150, 300, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                          &background);
        const std::string title = "Other";
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                            8, static_cast<std::uint32_t>(title.size()), title.data());
        xcb_map_window(x_, window_);
        xcb_flush(x_);
    }
    ~OtherProgramsWindow() { xcb_disconnect(x_); }
    xcb_window_t Id() const { return window_; }

private:
    xcb_connection_t* x_;
    xcb_window_t window_ = 0;
};

TEST(WindowManager, TheHostsWindowsHaveNoFrameLieWherePutAndStayOffTheTaskbar) {
    InProcessHost h;
    AreaWindow& area = h.Area();
    ASSERT_TRUE(PumpUntil(h, [&] { return Managed(area); })) << "openbox never managed it";
    // Only the area window shows: the control window has no window to map.
    EXPECT_EQ(gDisplay->Property32(gDisplay->Root(), "_NET_CLIENT_LIST"),
              std::vector<std::uint32_t>{XWindowOf(area)});

    h.control->ShowConfiguration();
    QWidget& dialog = h.control->Configuration();
    ASSERT_TRUE(PumpUntil(h, [&] { return Managed(dialog); })) << "the dialog never showed";

    struct Shown {
        const char* name;
        QWidget* window;
        QRect place;  // where the program put it
        const char* type;
    };
    for (const Shown& shown :
         {Shown{"area window", &area, QRect(100, 100, 400, 300), "_NET_WM_WINDOW_TYPE_NORMAL"},
          Shown{"configuration dialog", &dialog, dialog.geometry(),
                "_NET_WM_WINDOW_TYPE_UTILITY"}}) {
        SCOPED_TRACE(shown.name);
        const xcb_window_t id = XWindowOf(*shown.window);
        const std::vector<std::uint32_t> extents = gDisplay->Property32(id, "_NET_FRAME_EXTENTS");
        EXPECT_TRUE(std::all_of(extents.begin(), extents.end(), [](auto e) { return e == 0; }))
            << "the manager framed it";
        const XRect expected{shown.place.x(), shown.place.y(), shown.place.width(),
                             shown.place.height()};
        std::optional<XRect> frame;
        PumpUntil(h, [&] { return (frame = gDisplay->RootFrame(id)) == expected; });
        ASSERT_TRUE(frame);
        EXPECT_EQ(*frame, expected) << Describe(*frame) << " instead of " << Describe(expected);
        EXPECT_TRUE(HasState(*shown.window, "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_TRUE(HasState(*shown.window, "_NET_WM_STATE_SKIP_PAGER"));
        // (Qt lists a type of one desktop's own first for frameless windows;
        // other managers pass over it.)
        EXPECT_TRUE(
            Contains(gDisplay->Property32(id, "_NET_WM_WINDOW_TYPE"), gDisplay->Atom(shown.type)));
    }
}

struct OnTopCase {
    const char* name;
    std::vector<bool> choices;  // "Always On Top" chosen in this order
    bool areaAbove;             // the area window above the other program's
};

void PrintTo(const OnTopCase& c, std::ostream* out) {
    *out << c.name;
}

class AlwaysOnTop : public ::testing::TestWithParam<OnTopCase> {};

TEST_P(AlwaysOnTop, DecidesWhetherTheAreaWindowStaysAboveAWindowOpenedLater) {
    InProcessHost h;
    AreaWindow& area = h.Area();
    ASSERT_TRUE(PumpUntil(h, [&] { return Managed(area); }));
    for (const bool onTop : GetParam().choices) {
        ChooseAlwaysOnTop(h, onTop);
        ASSERT_TRUE(PumpUntil(h, [&] { return HasState(area, "_NET_WM_STATE_ABOVE") == onTop; }))
            << "the manager was not told, on top " << onTop;
    }
    // It stayed where it was, shown all along.
    const std::optional<XRect> frame = gDisplay->RootFrame(XWindowOf(area));
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, (XRect{100, 100, 400, 300})) << Describe(*frame);
    EXPECT_TRUE(area.isVisible());

    const OtherProgramsWindow other;
    const xcb_window_t areaId = XWindowOf(area);
    std::vector<std::uint32_t> stacking;
    ASSERT_TRUE(PumpUntil(h, [&] {
        stacking = gDisplay->Property32(gDisplay->Root(), "_NET_CLIENT_LIST_STACKING");
        return Contains(stacking, other.Id()) && Contains(stacking, areaId);
    }));
    h.Pump(200);  // the new window's activation reaches the host
    stacking = gDisplay->Property32(gDisplay->Root(), "_NET_CLIENT_LIST_STACKING");
    // The stacking list runs from the bottom to the top.
    const auto at = [&](xcb_window_t w) { return std::find(stacking.begin(), stacking.end(), w); };
    EXPECT_EQ(at(areaId) > at(other.Id()), GetParam().areaAbove);
}

INSTANTIATE_TEST_SUITE_P(Choices, AlwaysOnTop,
                         ::testing::Values(OnTopCase{"Off", {false}, false},
                                           OnTopCase{"On", {true}, true},
                                           OnTopCase{"OnThenOffAgain", {true, false}, false}),
                         [](const ::testing::TestParamInfo<OnTopCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace tesmo::testing

// The display and its window manager exist before the application object,
// which connects to them; listing the tests needs neither.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    std::string error;
    std::unique_ptr<tesmo::testing::VirtualDisplay> display =
        tesmo::testing::VirtualDisplay::Start(1024, 768, 1, &error);
    if (!display || !display->StartWindowManager(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    tesmo::testing::gDisplay = display.get();
    ::setenv("DISPLAY", display->Name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        tesmo::scene3d::StartSharedGlEarly();
        result = RUN_ALL_TESTS();
    }
    return result;
}
