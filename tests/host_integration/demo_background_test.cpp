// Demo mode and the background body of an area window.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <fstream>
#include <string>
#include <vector>

#include "host/area/area_scene.h"
#include "host/area/demo_mode.h"
#include "scene3d/camera.h"
#include "scene3d/gl/scene_view.h"
#include "scene3d/material.h"
#include "scene3d/node.h"
#include "scene3d/shapes.h"
#include "tests/host_integration/in_process_host.h"

namespace tesmo::testing {
namespace {

// GoogleTest builds a new fixture for each test, so each one gets a fresh host with its own
// folder, settings and catalogue, and no demo state carries over.
class DemoTest : public ::testing::Test {
protected:
    InProcessHost h;
};

// The entries are started by the demo itself, not by the test. The fourth name matters: it shows
// that the turn goes back to the first entry after the last.
TEST_F(DemoTest, WithAllObjectsItShowsEachEntryInTurn) {
    for (int n = 1; n <= 3; ++n) {
        h.AddCatalogueThing(n, "");
    }
    // AddCatalogueThing only writes to the registry, and the host read its catalogue when it was
    // constructed, so without this reload it would not know the three entries.
    h.control->ReloadCatalogue();
    h.host.settings.DemoChangesObjects = true;
    h.host.settings.DemoTimePerObject = 200;
    h.Area().DemoClicked();
    ASSERT_TRUE(h.Area().Demo().On());

    std::vector<std::string> shown;
    QElapsedTimer waited;
    waited.start();
    // The limit of 30 seconds turns a stuck demo into a failed comparison below instead of an
    // endless loop.
    while (shown.size() < 4 && waited.elapsed() < 30000) {
        const std::string& now = h.Area().CurrentObjectName;
        // Only changes are noted. The name may be empty between two objects, and each object stays
        // for many rounds of 20 ms, so toy1, toy1, empty, toy2 is stored as toy1, toy2.
        if (!now.empty() && (shown.empty() || shown.back() != now)) {
            shown.push_back(now);
        }
        h.Pump(20);
    }
    h.Area().DemoClicked();
    EXPECT_EQ(shown, (std::vector<std::string>{"toy1", "toy2", "toy3", "toy1"}));
}

// The ticks are called by hand, so which part comes next does not depend on timing. Part 1 lies at
// x 0, part 2 at x 3 and part 3 at x 6; only parts 1 and 3 have names that begin with ht_.
TEST_F(DemoTest, HintsStepThroughThePartsNamedForThem) {
    const std::string model = h.programDir + "hints.gkv";
    {
        // The inner block closes the stream, so the whole model is on disk before another process
        // reads it.
        std::ofstream out(model, std::ios::binary);
        const char* parts[][2] = {{"ht_lid", "Opens the lid"}, {"base", ""}, {"ht_key", "A key"}};
        for (int i = 0; i < 3; ++i) {
            out << "[ob cube]\r\nOName " << parts[i][0] << "\r\nName " << parts[i][0] << "\r\nPos "
                << i * 3 << ",1,0\r\nSize 1,1,1\r\nstring " << parts[i][1] << "\r\n";
        }
    }
    h.StartThing(model);
    DemoMode& demo = h.Area().Demo();
    h.host.settings.DemoHints = true;
    demo.TurnOnQuietly();
    std::vector<std::string> texts;
    for (int i = 0; i < 3; ++i) {
        // From part 1 the first tick passes over base and finds ht_key, the second wraps round to
        // ht_lid, and the third passes over base again to ht_key.
        demo.HintTick();
        texts.push_back(demo.HintText().toStdString());
    }
    // The search starts after the cursor, which starts at part 1.
    EXPECT_EQ(texts, (std::vector<std::string>{"A key", "Opens the lid", "A key"}));
    EXPECT_TRUE(demo.HintPanel().isVisible());
    const scene3d::DummyCube& pointer = *h.Area().Scene().demoPointer;
    EXPECT_TRUE(pointer.Visible());
    // The last tick stopped at the third part, written with i = 2, so its x is 2 * 3 = 6.
    EXPECT_EQ(pointer.Position(), QVector3D(6, 1, 0)) << "at the key";

    // The cone bobs within its band.
    float lowest = 1, highest = 0;
    // The starting values 1 and 0 lie on the far sides of the band, so the first reading inside it
    // replaces both. The 40 rounds of 10 ms give the cone time to travel.
    for (int i = 0; i < 40; ++i) {
        demo.Bob();
        const float z = h.Area().Scene().demoPointerCone->Position().z();
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
        QTest::qWait(10);
    }
    EXPECT_GE(lowest, 0.2F);
    EXPECT_LE(highest, 0.5F);
    // A cone standing still inside the band would pass the two checks above, but its difference
    // would be 0.
    EXPECT_GT(highest - lowest, 0.1F) << "it moves";

    // Once no part is named for a hint, the panel keeps its last text.
    ObjectRecord& object = *h.host.objects.ObjectAt(1);
    // Parts are counted from 1 up to and including PartCount, as PartNamed does.
    for (int n = 1; n <= object.PartCount; ++n) {
        object.Parts[static_cast<std::size_t>(n)]->Name = "plain";
    }
    demo.HintTick();
    EXPECT_EQ(demo.HintText(), "A key");
    EXPECT_TRUE(demo.HintPanel().isVisible());

    // Hints off: panel and cone go at the next tick.
    h.host.settings.DemoHints = false;
    demo.HintTick();
    EXPECT_FALSE(demo.HintPanel().isVisible());
    EXPECT_FALSE(pointer.Visible());
    demo.StopQuietly();
}

// The four cubes are named a to d, so no tick finds a hint. No text was shown before either, so
// the last text is still the empty one and the panel stays hidden.
TEST_F(DemoTest, AnObjectWithoutHintPartsKeepsTheLastText) {
    h.StartThing(FourCubeModel(h.programDir));
    DemoMode& demo = h.Area().Demo();
    demo.TurnOnQuietly();
    demo.HintTick();
    EXPECT_EQ(demo.HintText(), "");
    EXPECT_FALSE(demo.HintPanel().isVisible());
    demo.StopQuietly();
}

// DemoClicked acts as a switch, so the test asks for the state after the mouse press to prove that
// the press turned the demo off.
TEST_F(DemoTest, TheCameraSwingsUntilAPressInTheViewStopsIt) {
    const TestThing thing = h.StartThing(FourCubeModel(h.programDir));
    scene3d::Camera& camera = *h.Area().Scene().camera;
    h.Area().DemoClicked();
    const QVector3D before = camera.Position();
    h.Pump(300);
    EXPECT_NE(camera.Position(), before) << "the swing turns the camera";

    scene3d::SceneView& view = h.Area().View();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(h.Area().Demo().On());
    EXPECT_FALSE(h.Area().Demo().TimersActive()) << "nothing wakes the host once it is off";
    bool stoppedTold = false;
    // The thing may have been told other things before, so its whole log is searched, not just the
    // last line.
    for (const std::string& notice : thing.Notices()) {
        // Notices leaves out the leading message number, so a log line "1024 1034 65536" is
        // compared here as "1034 65536".
        stoppedTold = stoppedTold || notice == "1034 65536";
    }
    EXPECT_TRUE(stoppedTold) << "DemoStopped to the window's thing";
    // Taken after the stop, so the exact comparison after 200 ms more catches a swing that is
    // still running.
    const QVector3D stopped = camera.Position();
    h.Pump(200);
    EXPECT_EQ(camera.Position(), stopped);
}

class BackgroundTest : public ::testing::Test {
protected:
    // The painter is given a picture made here, so the result does not depend on the desktop the
    // tests run on. This has to come after the host is built, since the painter belongs to its
    // control window. One plain colour lets a single pixel identify the picture.
    void SetUp() override {
        wallpaper = h.programDir + "wall.bmp";
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(QColor(0, 128, 255));
        ASSERT_TRUE(picture.save(QString::fromStdString(wallpaper)));
        h.control->Painter().wallpaperFile = [this] { return wallpaper; };
    }
    AreaScene& Scene() { return h.Area().Scene(); }
    // Cube, sphere, cylinder, in that order. Comparing all three at once also catches an old body
    // that stays visible after a change of shape.
    std::vector<bool> Shown() {
        return {Scene().backgroundCube->Visible(), Scene().backgroundSphere->Visible(),
                Scene().backgroundCylinder->Visible()};
    }
    static bool Covered(const scene3d::Node& body) { return body.GetMaterial().HasTexture(); }

    InProcessHost h;
    std::string wallpaper;
};

// The steps build on each other: each choice starts from the shape and texture the one before it
// left behind.
TEST_F(BackgroundTest, ShapesAndPictures) {
    AreaWindow& area = h.Area();
    h.host.settings.BackgroundTexture = "DeskTop WallPaper";
    area.ChooseBackgroundShape("0");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false})) << "no body";
    // The wallpaper is already set as the texture, but with no body chosen the cube must not
    // receive it.
    EXPECT_FALSE(Covered(*Scene().backgroundCube));

    area.ChooseBackgroundShape("sphere");
    EXPECT_EQ(h.host.settings.BackgroundShape, 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(Covered(*Scene().backgroundSphere)) << "the wallpaper in any letter case";
    EXPECT_EQ(Scene().backgroundSphere->GetMaterial().TextureImage().pixelColor(0, 0),
              QColor(0, 128, 255));

    area.ChooseBackgroundShape("cube");
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(Covered(*Scene().backgroundCube)) << "the cube takes the same picture";

    // Cube is the current shape here. If letter case were ignored, the setting would change to 2,
    // as it did for "sphere" above.
    area.ChooseBackgroundShape("Sphere");
    EXPECT_EQ(h.host.settings.BackgroundShape, 1) << "names are exact";

    area.ApplyBackgroundTexture("desktop wallpaper ");
    EXPECT_FALSE(Covered(*Scene().backgroundCube)) << "a trailing blank names no picture";
    // The sphere is hidden by now but was covered earlier, so this checks that the texture is
    // taken off it too.
    EXPECT_FALSE(Covered(*Scene().backgroundSphere));

    // The lowest byte is the red one: 0xFF gives r = 255 / 255 = 1, and the zero in the third byte
    // gives b = 0.
    h.host.settings.BackgroundColour = 0x0000FF;  // red as 0x00BBGGRR
    area.ColourBackgroundBody();
    const scene3d::Colour diffuse = Scene().backgroundCube->GetMaterial().front.diffuse;
    EXPECT_FLOAT_EQ(diffuse.r, 1.0F);
    EXPECT_FLOAT_EQ(diffuse.b, 0.0F);
    EXPECT_FLOAT_EQ(diffuse.a, 0.0F);
}

TEST_F(BackgroundTest, RandomizePaintsANewPictureEachTime) {
    AreaWindow& area = h.Area();
    area.ChooseBackgroundShape("2");
    area.ApplyBackgroundTexture("Randomize");
    ASSERT_TRUE(Covered(*Scene().backgroundSphere));
    // A copy of the image, which keeps the first picture for the comparison when the material
    // receives the second. QImage compares contents, so two separate but equal images would fail
    // the test.
    const QImage first = Scene().backgroundSphere->GetMaterial().TextureImage();
    area.ApplyBackgroundTexture("Randomize");
    EXPECT_NE(Scene().backgroundSphere->GetMaterial().TextureImage(), first);
}

}  // namespace
}  // namespace tesmo::testing
