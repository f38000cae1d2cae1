// The area menu's "Start with the desktop" item with the real host windows:
// it writes the user's autostart entry for this tesmo, shows a check while
// the entry exists, and removes it again.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>

#include <memory>
#include <string>

#include "platform/autostart.h"
#include "platform/program_folders.h"
#include "scene3d/gl/offscreen_context.h"
#include "tests/host_integration/in_process_host.h"

namespace tesmo::testing {
namespace {

class WidgetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        app_ = std::make_unique<QApplication>(argc_, argv_);
        scene3d::StartSharedGlEarly();
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[28] = "tesmo_start_with_desktop";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

// The item as the menu shows it now: nullopt when there is none, else
// whether it is checked. The menu is closed again.
std::optional<bool> ItemChecked(InProcessHost& h, QAction** item = nullptr) {
    h.control->OpenAreaMenu(h.Area(), h.Area().mapToGlobal(QPoint(60, 60)));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    std::optional<bool> checked;
    for (QAction* action : menu != nullptr ? menu->actions() : QList<QAction*>()) {
        if (action->text() == "Start with the desktop") {
            EXPECT_TRUE(action->isCheckable());
            checked = action->isChecked();
            if (item != nullptr) {
                *item = action;
            }
        }
    }
    if (menu != nullptr) {
        menu->close();
    }
    return checked;
}

TEST(StartWithDesktop, TheMenuItemWritesAndRemovesTheAutostartEntry) {
    InProcessHost h;
    const std::string configHome = platform::UserConfigHome();
    ASSERT_EQ(configHome, h.folder.path().toStdString() + "/config") << "the test's own config";
    const QString entry = QString::fromStdString(platform::AutostartEntryPath(configHome));

    QAction* item = nullptr;
    ASSERT_EQ(ItemChecked(h, &item), false) << "no entry: unchecked";
    item->trigger();
    ASSERT_TRUE(QFile::exists(entry));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        file.readAll().contains(QByteArray::fromStdString("\nExec=" + h.programDir + "tesmo\n")))
        << "the entry starts the running tesmo";
    file.close();

    ASSERT_EQ(ItemChecked(h, &item), true) << "checked while the entry exists";
    item->trigger();
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(ItemChecked(h), false);

    // An entry made elsewhere (the desktop's own settings) counts as well.
    ASSERT_TRUE(platform::WriteAutostartEntry(configHome, "/usr/bin/tesmo"));
    EXPECT_EQ(ItemChecked(h), true);
}

}  // namespace
}  // namespace tesmo::testing
