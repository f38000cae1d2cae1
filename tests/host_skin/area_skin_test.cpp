// Which controls a skin finds, and how its picture buttons stand in for them.

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "host/area/area_bars.h"
#include "host/area/area_skin.h"
#include "host/area/built_in_skins.h"
#include "host/area/button/picture_button.h"
#include "host/area/skin_controls.h"

namespace tesmo {
namespace {

// Checks how a skin covers a window's controls with picture buttons, and the picture folders it
// draws on. SkinBaseName and FindSkinnableControls settle by object name which controls take part;
// AreaSkin::Build then covers those that have a picture in the given folder, and mouse input on a
// face is passed to the control below. The fixture paints small faces into a temporary folder,
// while the last test has the built-in skins written to disk and reads them back.
TEST(SkinControls, BaseNameIsTheNameAfterThePrefixUpToAnUnderscore) {
    const struct {
        const char* objectName;
        const char* base;
    } cases[] = {
        {"lk_set", "set"},     {"lk_ltclose", "ltclose"},
        {"lk_zoom_2", "zoom"}, {"lk_", ""},
        {"set", ""},           {"LK_set", ""},
        {"xlk_set", ""},       {"lk__x", ""},
    };
    // The prefix must stand at the start in exactly this case, otherwise the base name is empty.
    // "lk__x" is empty too, because the underscore that ends the name follows the prefix at once.
    for (const auto& c : cases) {
        EXPECT_EQ(SkinBaseName(c.objectName).toStdString(), c.base) << c.objectName;
    }
}

// Hands the widget back so that it can be made and named in one expression. The widgets made with
// new in these tests belong to their Qt parent, which deletes them.
QWidget* Named(QWidget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

TEST(SkinControls, FoundFromTheLastChildWithInnerControlsFirst) {
    QWidget root;
    Named(new QPushButton(&root), "lk_first");
    QWidget* panel = Named(new QWidget(&root), "lk_panel");
    Named(new QLabel(panel), "lk_inner1");
    Named(new QPushButton(panel), "lk_inner2_b");
    Named(new QWidget(&root), "plain");
    Named(new QLabel(&root), "lk_last");

    std::vector<std::string> order;
    std::vector<bool> buttons;
    // Children are walked from the last to the first, and a control's own children come before it:
    // last, then the panel's inner2 and inner1, then the panel, then first. The widget named
    // "plain" lacks the prefix and is left out.
    for (const SkinnableControl& c : FindSkinnableControls(root)) {
        order.push_back(c.BaseName.toStdString());
        buttons.push_back(c.IsButton);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"last", "inner2", "inner1", "panel", "first"}));
    EXPECT_EQ(buttons, (std::vector<bool>{false, true, false, false, true}));

    for (int n = 0; n < 30; ++n) {
        Named(new QPushButton(&root), "lk_many");
    }
    // With the five from above there are now 35 matching controls, and the list stops at the
    // limit. Equal names are not merged.
    EXPECT_EQ(FindSkinnableControls(root).size(), static_cast<std::size_t>(kMostSkinnedControls));
}

// A window with a settings button, a knob-like panel and a "?" button, as an
// area window's caption bar holds them.
class AreaSkinTest : public ::testing::Test {
protected:
    AreaSkinTest() : settings("settings", &window), knob("+", &window), question("?", &window) {
        window.resize(300, 100);
        settings.setObjectName("lk_set");
        settings.setGeometry(10, 10, 70, 20);
        settings.setToolTip("settings");
        knob.setObjectName("lk_zoom");
        knob.setGeometry(100, 10, 20, 20);
        knob.setCursor(Qt::SizeVerCursor);
        question.setObjectName("lk_ltquest");
        question.setGeometry(130, 10, 19, 20);
        // The window must be shown, since Qt reports a child as visible only while its parents are
        // visible too.
        window.show();
    }

    // Writes kn_/ko_/kp_ faces of one colour each for these base names.
    void WriteFaces(const std::vector<std::string>& bases, const char* prefixes = "n") {
        for (const std::string& base : bases) {
            // Each letter of prefixes stands for one file: "nop" writes the normal, over and
            // pressed faces, while the default "n" writes only the normal one. Any letter other
            // than n and o gets the pressed colour.
            for (const char* p = prefixes; *p != '\0'; ++p) {
                QImage face(20, 20, QImage::Format_RGB32);
                face.fill(*p == 'n' ? kNormal : *p == 'o' ? kOver : kPressed);
                // One corner pixel differs from the rest, so a bar colour taken from elsewhere in
                // the face would be noticed. A 32-bit BMP loses no colour, which allows exact
                // comparisons.
                face.setPixel(0, 0, kCorner);
                const QString name =
                    QString("k%1_%2.bmp").arg(*p).arg(QString::fromStdString(base));
                ASSERT_TRUE(face.save(dir.filePath(name)));
            }
        }
    }

    static constexpr QRgb kNormal = 0xFF3060C0;
    static constexpr QRgb kOver = 0xFF40C040;
    static constexpr QRgb kPressed = 0xFFC04040;
    static constexpr QRgb kCorner = 0xFF123456;

    QTemporaryDir dir;
    // Must be declared before the controls. Members are destroyed in reverse order, so the
    // controls leave their parent first; the other way round, the window would try to delete
    // children that were never made with new.
    QWidget window;
    QPushButton settings;
    PointerLabel knob;
    QPushButton question;
};

TEST_F(AreaSkinTest, OnlyTheSettingsFaceSkinsThatButtonAndGivesTheBarColour) {
    WriteFaces({"set"});
    AreaSkin skin(window);
    skin.Build(dir.path());

    // A slot exists for each control found by name, with or without a picture; only SkinnedCount
    // depends on the files in the folder.
    EXPECT_EQ(skin.SlotCount(), 3);
    EXPECT_EQ(skin.SkinnedCount(), 1);
    PictureButton* face = skin.SkinButtonOf(&settings);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(skin.SkinButtonOf(&knob), nullptr);
    EXPECT_EQ(skin.SkinButtonOf(&question), nullptr);
    EXPECT_EQ(face->geometry(), settings.geometry());
    EXPECT_EQ(face->toolTip(), "settings");
    // Qt keeps a child added to a window that is already shown hidden until it is shown itself, so
    // this proves that Build shows the face.
    EXPECT_TRUE(face->isVisible());
    ASSERT_TRUE(skin.BarColour().has_value());
    EXPECT_EQ(skin.BarColour()->rgb(), kCorner);

    // A folder without the settings face: no colour to give, no faces left.
    QTemporaryDir empty;
    // Building again replaces the former result entirely, so a face pointer fetched before must
    // not be used after it.
    skin.Build(empty.path());
    EXPECT_EQ(skin.SkinnedCount(), 0);
    EXPECT_FALSE(skin.BarColour().has_value());
}

TEST_F(AreaSkinTest, FacesFollowTheCoveredControlsPlaceAndVisibility) {
    WriteFaces({"set", "zoom", "ltquest"});
    AreaSkin skin(window);
    skin.Build(dir.path());
    ASSERT_EQ(skin.SkinnedCount(), 3);

    // The skin is not called after the move or the hiding: the face has to follow the control by
    // itself.
    knob.move(100, 40);  // a knob drag moves the covered knob
    EXPECT_EQ(skin.SkinButtonOf(&knob)->geometry(), knob.geometry());
    EXPECT_EQ(skin.SkinButtonOf(&knob)->cursor().shape(), Qt::SizeVerCursor);
    question.hide();  // a narrow window hides "?"
    EXPECT_FALSE(skin.SkinButtonOf(&question)->isVisible());
    question.show();
    EXPECT_TRUE(skin.SkinButtonOf(&question)->isVisible());
}

TEST_F(AreaSkinTest, ClicksAndMouseEventsReachTheCoveredControl) {
    WriteFaces({"set", "zoom"});
    AreaSkin skin(window);
    skin.Build(dir.path());
    QSignalSpy clicked(&settings, &QPushButton::clicked);
    std::vector<std::string> knobEvents;
    knob.handlers.press = [&](QMouseEvent& e) {
        knobEvents.push_back("press " + std::to_string(e.position().toPoint().x()));
    };
    knob.handlers.move = [&](QMouseEvent&) { knobEvents.push_back("move"); };
    knob.handlers.release = [&](QMouseEvent&) { knobEvents.push_back("release"); };

    QTest::mouseClick(skin.SkinButtonOf(&settings), Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(clicked.count(), 1) << "one click, not one from the face and one from the button";

    PictureButton* knobFace = skin.SkinButtonOf(&knob);
    // The knob starts at 100 in the window, so window coordinates would arrive as 105 instead of
    // 5.
    QTest::mousePress(knobFace, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(knobFace, QPoint(6, 9));
    QTest::mouseRelease(knobFace, Qt::LeftButton, {}, QPoint(6, 9));
    // Only the press and the release are required; the test does not count on the move arriving.
    ASSERT_GE(knobEvents.size(), 2U);
    EXPECT_EQ(knobEvents.front(), "press 5") << "the covered knob sees its own coordinates";
    EXPECT_EQ(knobEvents.back(), "release");
}

TEST_F(AreaSkinTest, HueTurnsEveryFaceAndTheBarColour) {
    WriteFaces({"set"}, "nop");
    AreaSkin skin(window);
    skin.Build(dir.path());
    // Copied before the shift, because the old hue is needed for the comparison.
    const QColor before = *skin.BarColour();
    skin.ShiftHue(120);
    const QColor after = *skin.BarColour();
    EXPECT_NE(before.rgb(), after.rgb());
    // The hue is in degrees and wraps at 360. The corner colour has red 18, green 52 and blue 86,
    // which is hue 210, so about 330 is expected. The margin of 3 allows for rounding to whole
    // colour values.
    EXPECT_NEAR(after.hsvHue(), (before.hsvHue() + 120) % 360, 3);
    const PictureButton& face = *skin.SkinButtonOf(&settings);
    // Read away from the corner pixel, where the fill colour of each face is known.
    EXPECT_NE(face.GlyphOver().pixel(5, 5), kOver);
    EXPECT_NE(face.GlyphPress().pixel(5, 5), kPressed);
}

TEST(BuiltInSkins, ThreeSkinsOfThirtyThreeFacesEachWithTheirBarColours) {
    QTemporaryDir dir;
    ASSERT_TRUE(MakeMissingBuiltInSkins(dir.path()));
    for (int skin = 0; skin < 3; ++skin) {
        const QDir folder(dir.filePath(QString::fromLatin1(kBuiltInSkinNames[skin].data())));
        EXPECT_EQ(folder.entryList({"*.bmp"}, QDir::Files).size(), 33) << kBuiltInSkinNames[skin];
        const QImage settingsFace(folder.filePath("kn_set.bmp"));
        ASSERT_FALSE(settingsFace.isNull());
        // Faces are 16-bit pictures: the bar colour comes back to 5 bits.
        const QColor corner(settingsFace.pixel(0, 0));
        const QColor bar = BuiltInSkinBarColour(skin);
        // Five bits for each colour part give steps of 8 out of 256, hence the margin of 8.
        EXPECT_NEAR(corner.red(), bar.red(), 8) << kBuiltInSkinNames[skin];
        EXPECT_NEAR(corner.green(), bar.green(), 8) << kBuiltInSkinNames[skin];
        EXPECT_NEAR(corner.blue(), bar.blue(), 8) << kBuiltInSkinNames[skin];
        // Normal, over and pressed faces look different from each other.
        const QImage over(folder.filePath("ko_set.bmp"));
        const QImage pressed(folder.filePath("kp_set.bmp"));
        EXPECT_NE(settingsFace.pixel(35, 16), over.pixel(35, 16)) << kBuiltInSkinNames[skin];
        EXPECT_NE(settingsFace.pixel(35, 16), pressed.pixel(35, 16)) << kBuiltInSkinNames[skin];
    }
    // The three skins' bars differ clearly from each other.
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            const QColor ca = BuiltInSkinBarColour(a);
            const QColor cb = BuiltInSkinBarColour(b);
            EXPECT_GT(std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) +
                          std::abs(ca.blue() - cb.blue()),
                      90);
        }
    }

    // A second call leaves skins that exist alone.
    const QString face = dir.filePath("skin1/kn_demo.bmp");
    // The removed demo face serves as a marker: it can come back only if the skin's files are
    // written again.
    QFile::remove(face);
    ASSERT_TRUE(MakeMissingBuiltInSkins(dir.path()));
    EXPECT_FALSE(QFile::exists(face)) << "skin1 still has its settings face: not made again";
    // The settings face decides whether a skin counts as present. With it gone the skin is written
    // anew, which brings the demo face back as well.
    QFile::remove(dir.filePath("skin1/kn_set.bmp"));
    ASSERT_TRUE(MakeMissingBuiltInSkins(dir.path()));
    EXPECT_TRUE(QFile::exists(face));
}

}  // namespace
}  // namespace tesmo
