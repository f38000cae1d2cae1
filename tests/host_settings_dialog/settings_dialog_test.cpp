// The caption bar's "settings" button with the real runner: the clock's own
// page fills the dialog, and an option applied there changes the clock on
// screen; without objects the button opens the dialog's main page.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "host/area/area_bars.h"
#include "host/area/area_controls.h"
#include "host/area/area_skin.h"
#include "host/area/button/picture_button.h"
#include "host/area/demo_mode.h"
#include "host/config/configuration_dialog.h"
#include "host/config/options_grid.h"
#include "scene3d/gl/scene_view.h"
#include "tests/host_integration/in_process_host.h"

namespace tesmo::testing {
namespace {

// The share of a picture's pixels that are clearly red (the frame's own
// surface darkens the colour it is given).
double RedShare(const QImage& picture) {
    if (picture.isNull()) {
        return 0.0;
    }
    qint64 red = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 80 && c.red() > 2 * c.green() && c.red() > 2 * c.blue() ? 1 : 0;
        }
    }
    return static_cast<double>(red) / (static_cast<double>(picture.width()) * picture.height());
}

class SettingsDialog : public ::testing::Test {
protected:
    // Serves the host until done() holds, at most 20 s; whether it held.
    bool WaitFor(const std::function<bool()>& done) { return h.WaitFor(20000, done); }
    bool Shows(const std::string& id) { return h.ShownObject(id) != 0; }
    // A press on the settings button's face, as the user makes it.
    void ClickSettings() {
        AreaControls& controls = h.Area().Controls();
        QWidget* face = h.Area().Skin().SkinButtonOf(controls.settingsButton);
        QWidget* target = face != nullptr ? face : static_cast<QWidget*>(controls.settingsButton);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    // The option's row in the grid (0 for the first option), or -1.
    int RowOf(const std::string& option) {
        const auto& options = h.control->Configuration().Grid().Options();
        for (std::size_t n = 0; n < options.size(); ++n) {
            if (options[n].name == option) {
                return static_cast<int>(n);
            }
        }
        return -1;
    }

    InProcessHost h{true};
};

TEST_F(SettingsDialog, TheClocksFrameColourAppliedInTheDialogShowsOnScreen) {
    int colourChoices = 0;
    h.control->choosers.chooseColour = [&colourChoices](QColor) {
        ++colourChoices;
        return std::optional<QColor>(QColor(255, 0, 0));
    };
    ASSERT_TRUE(WaitFor([this] { return Shows("CALC-T1"); }))
        << "the first start shows the calculator";
    h.Area().Demo().StopQuietly();
    const int clock = h.host.catalogue.FindById("CLOCK-T1");
    ASSERT_NE(clock, 0);
    h.control->SwitchObject(clock);
    ASSERT_TRUE(WaitFor([this] { return Shows("CLOCK-T1") && !Shows("CALC-T1"); }));
    h.Pump(300);
    const double redBefore = RedShare(h.Area().View().GrabFrame());

    ClickSettings();
    ConfigurationDialog& dialog = h.control->Configuration();
    ASSERT_TRUE(WaitFor([&] { return dialog.isVisible() && RowOf("Frame Color") >= 0; }))
        << "the clock answered with its page";
    auto* pages = dialog.findChild<QTabWidget*>("pages");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Clock Settings");

    dialog.Grid().ClickCell(RowOf("Frame Color"), 1);
    EXPECT_EQ(colourChoices, 1);
    EXPECT_EQ(dialog.Grid().Options()[static_cast<std::size_t>(RowOf("Frame Color"))].value, "255")
        << "red as a Windows colour value";
    auto* apply = dialog.findChild<QPushButton*>("applyButton");
    ASSERT_NE(apply, nullptr);
    QTest::mouseClick(apply, Qt::LeftButton);

    EXPECT_TRUE(WaitFor([&] { return RedShare(h.Area().View().GrabFrame()) > redBefore + 0.02; }))
        << "the clock's frame turned red (red share before " << redBefore << ")";
}

TEST_F(SettingsDialog, WithoutObjectsTheButtonOpensTheMainSettings) {
    ASSERT_TRUE(WaitFor([this] { return Shows("CALC-T1"); }));
    h.Area().Demo().StopQuietly();
    while (h.host.objects.ObjectCount() > 0) {
        h.host.objects.RemoveObject(h.host.objects.ObjectCount());
    }
    ClickSettings();
    ConfigurationDialog& dialog = h.control->Configuration();
    ASSERT_TRUE(WaitFor([&] { return dialog.isVisible(); }));
    auto* pages = dialog.findChild<QTabWidget*>("pages");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Main Settings");
}

// The dialog's options and skin go to the object whose page it shows, under
// that object's number at the time of Apply; once the object is gone, to nobody.
TEST(SettingsDialogOwner, OptionsFollowTheOwnerAndAreDroppedOnceItIsGone) {
    const struct {
        const char* guards;
        bool removeOwner;
    } cases[] = {
        {"an object before the owner goes: the owner, renumbered, still gets them", false},
        {"the owner goes: the object that takes its number gets nothing", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guards);
        InProcessHost h;
        const std::string model = FourCubeModel(h.programDir);
        h.StartThing(model);
        const TestThing second = h.StartThing(model);
        const TestThing third = h.StartThing(model);
        ASSERT_EQ(h.host.objects.ObjectCount(), 3);
        // The second object shows its (empty) page, with 7 as its own word.
        ASSERT_TRUE(h.Act(second, "command 1012 " + std::to_string((2 << 16) + 7)));
        ASSERT_TRUE(h.control->Configuration().isVisible());
        ASSERT_EQ(h.control->Configuration().OwnerObject(), 2);

        h.host.objects.RemoveObject(c.removeOwner ? 2 : 1);
        h.Pump(50);
        h.control->Configuration().Apply();
        h.Pump(200);

        const auto applied = [](const TestThing& thing) {
            std::vector<std::string> found;
            for (const std::string& notice : thing.Notices()) {
                // SettingsApplied, and SkinChanged from the skin Apply sets again.
                if (notice.rfind("1014 ", 0) == 0 || notice.rfind("1023 ", 0) == 0) {
                    found.push_back(notice);
                }
            }
            return found;
        };
        // Either way the third object, which now has number 2, is not the owner.
        EXPECT_TRUE(applied(third).empty());
        if (!c.removeOwner) {
            const std::string param = std::to_string((1 << 16) + 7);
            EXPECT_EQ(applied(second),
                      (std::vector<std::string>{"1014 " + param, "1023 " + param}));
        }
    }
}

}  // namespace
}  // namespace tesmo::testing
