// The skin of a real area window: the built-in skins a start makes, the faces
// over the caption buttons and knobs, the bar colour, and skin changes.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPalette>
#include <QTest>

#include <string>

#include "host/area/area_bars.h"
#include "host/area/area_controls.h"
#include "host/area/area_skin.h"
#include "host/area/button/picture_button.h"
#include "host/area/object_tiles_box.h"
#include "tests/host_integration/in_process_host.h"

namespace tesmo::testing {
namespace {

QRgb BarColour(QWidget* bar) {
    return bar->palette().color(QPalette::Window).rgb();
}

// The built-in skins are made after the view's first frame: serves the host
// until the window wears its skin, at most 10 s.
bool WaitForSkin(InProcessHost& h) {
    for (int waited = 0; waited < 10000 && h.Area().Skin().SkinnedCount() == 0; waited += 50) {
        h.Pump(50);
    }
    return h.Area().Skin().SkinnedCount() > 0;
}

TEST(SkinWindow, AStartMakesTheBuiltInSkinsAndWearsTheChosenOne) {
    InProcessHost h;
    ASSERT_TRUE(WaitForSkin(h));
    for (const char* name : {"default", "skin1", "skin2"}) {
        const QDir folder(QString::fromStdString(h.programDir + "skins/" + name));
        EXPECT_EQ(folder.entryList({"*.bmp"}, QDir::Files).size(), 33) << name;
    }
    AreaControls& controls = h.Area().Controls();
    AreaSkin& skin = h.Area().Skin();
    EXPECT_EQ(skin.SkinnedCount(), 11) << "every caption button, handle, knob and label";
    PictureButton* settingsFace = skin.SkinButtonOf(controls.settingsButton);
    ASSERT_NE(settingsFace, nullptr);
    const QRgb corner = settingsFace->Glyph().pixel(0, 0);
    EXPECT_EQ(BarColour(controls.captionBar), corner);
    EXPECT_EQ(BarColour(controls.objectsBar), corner);
    EXPECT_EQ(BarColour(controls.sideBar), corner);
    EXPECT_EQ(BarColour(controls.bottomBar), corner);
}

TEST(SkinWindow, SkinChangesKeepTheColourOfASkinWithoutASettingsFace) {
    InProcessHost h;
    ASSERT_TRUE(WaitForSkin(h));
    AreaControls& controls = h.Area().Controls();
    // A skin with the settings button's normal face alone.
    const QString lone = QString::fromStdString(h.programDir + "skins/lone");
    ASSERT_TRUE(QDir().mkpath(lone));
    QImage face(70, 20, QImage::Format_RGB32);
    face.fill(0xFFE0E0E0);
    face.setPixel(0, 0, 0xFF208040);
    ASSERT_TRUE(face.save(lone + "/kn_set.bmp"));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(h.programDir + "skins/bare")));

    h.Area().ChangeSkin("lone");
    EXPECT_EQ(h.host.settings.SkinName, "lone");
    EXPECT_EQ(h.Area().Skin().SkinnedCount(), 1);
    EXPECT_NE(h.Area().Skin().SkinButtonOf(controls.settingsButton), nullptr);
    EXPECT_EQ(h.Area().Skin().SkinButtonOf(controls.closeButton), nullptr);
    EXPECT_TRUE(controls.closeButton->isVisible()) << "an unskinned control shows plain";
    EXPECT_EQ(BarColour(controls.captionBar), 0xFF208040U);

    h.Area().ChangeSkin("bare");
    EXPECT_EQ(h.Area().Skin().SkinnedCount(), 0);
    EXPECT_EQ(BarColour(controls.captionBar), 0xFF208040U) << "no settings face: colour kept";
}

TEST(SkinWindow, ANarrowWindowHidesTheQuestionFaceWithItsButton) {
    InProcessHost h;
    ASSERT_TRUE(WaitForSkin(h));
    AreaControls& controls = h.Area().Controls();
    PictureButton* question = h.Area().Skin().SkinButtonOf(controls.questionButton);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisible());
    h.Area().resize(70, 200);  // "?" would start left of the drag handle's end
    h.Pump(50);
    EXPECT_FALSE(controls.questionButton->isVisibleTo(controls.captionBar));
    EXPECT_FALSE(question->isVisible());
    h.Area().resize(400, 300);
    h.Pump(50);
    EXPECT_TRUE(question->isVisible());
    EXPECT_EQ(question->geometry(), controls.questionButton->geometry());
}

}  // namespace
}  // namespace tesmo::testing
