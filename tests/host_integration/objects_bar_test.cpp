// The objects bar: tiles for the catalogue, the "Objects" menu, and switching
// the object a window shows with its saved view.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "host/area/demo_mode.h"
#include "host/area/object_tiles.h"
#include "host/area/object_tiles_box.h"
#include "scene3d/camera.h"
#include "scene3d/node.h"
#include "tests/host_integration/in_process_host.h"

namespace tesmo::testing {
namespace {

// Checks the layout arithmetic without a window. Three tiles at the full width of 50 take 150 of
// 400 pixels, so nothing shrinks. Ten would take 500, too much for 300 or 450, so they narrow to
// 42 and take 420: still too tall for 300, hence the scroll bar, but short enough for 450, where
// the spare 8 pixels of width become an inset of 4 on each side. No tiles need no bar, even in a
// box 10 high.
TEST(ObjectTileLayout, ShrinksAndInsetsAsTheBoxRequires) {
    const struct {
        int count;
        QSize box;
        int side;
        int inset;
        bool scrollBar;
    } cases[] = {
        {3, {50, 400}, 50, 1, false},   // all fit at 48: as wide as the box
        {10, {50, 300}, 42, 1, true},   // too tall: narrowed for the scroll bar
        {10, {50, 450}, 42, 4, false},  // narrowed tiles fit after all: centred
        {0, {50, 10}, 50, 1, false},
    };
    for (const auto& c : cases) {
        const ObjectTileLayout layout = LayOutObjectTiles(c.count, c.box);
        EXPECT_EQ(layout.side, c.side) << c.count << " tiles in " << c.box.height();
        EXPECT_EQ(layout.inset, c.inset) << c.count << " tiles in " << c.box.height();
        EXPECT_EQ(layout.scrollBarShown, c.scrollBar) << c.count << " tiles";
    }
    const ObjectTileLayout narrowed = LayOutObjectTiles(10, {50, 300});
    // Tiles count from 1 and stack downwards, less the scrolled distance: tile 3 starts at 2 * 42
    // - 10 = 74. The picture loses the inset of 1 at each edge, 42 - 2 = 40.
    EXPECT_EQ(ObjectTileRect(narrowed, 3, 42, 10), QRect(0, 74, 42, 42));
    EXPECT_EQ(ObjectTilePictureRect(narrowed), QRect(1, 1, 40, 40));
    EXPECT_EQ(ObjectTileName(7), "knob_007");
}

class ObjectsBarTest : public ::testing::Test {
protected:
    // Clicks tile n of the first window and waits for what it started.
    void ClickTile(int n) {
        // A failed ASSERT leaves only this helper: the test is marked as failed but its body runs
        // on, so callers check the outcome of the click themselves.
        QLabel* picture = h.Area().ObjectTiles().TilePicture(n);
        ASSERT_NE(picture, nullptr);
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        h.Pump(50);
    }
    // Null unless exactly one object exists, so a result also shows that a switch removed the old
    // object. Fetch it again after each click, because a switch replaces the object.
    ObjectRecord* OnlyObject() {
        return h.host.objects.ObjectCount() == 1 ? h.host.objects.ObjectAt(1) : nullptr;
    }

    InProcessHost h;
};

TEST_F(ObjectsBarTest, TilesAndTheObjectsMenuFollowTheCatalogue) {
    QImage red(48, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(h.programDir + "red.bmp")));
    h.AddCatalogueThing(1, "");
    h.AddCatalogueThing(2, "", "red.bmp");
    h.AddCatalogueThing(3, "", "missing.bmp");
    // The second reload shows that tiles are rebuilt, not appended: a growing list would hold 6
    // tiles, not 3.
    h.control->ReloadCatalogue();
    h.control->ReloadCatalogue();

    ObjectTilesBox& tiles = h.Area().ObjectTiles();
    ASSERT_EQ(tiles.TileCount(), 3) << "one tile per entry after two reloads";
    EXPECT_EQ(tiles.Tile(2)->objectName(), "knob_002");
    EXPECT_EQ(tiles.TilePicture(2)->toolTip(), "Toy 2 \"toy2\"");
    // QImage equality also compares pixel formats, so both sides are converted to RGB32 first.
    const QImage templatePicture =
        ObjectTilesBox::TemplatePicture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(tiles.TilePicture(1)->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              templatePicture)
        << "an entry without a picture shows the template";
    EXPECT_EQ(tiles.TilePicture(3)->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              templatePicture)
        << "a missing picture file shows the template";
    EXPECT_EQ(tiles.TilePicture(2)->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));

    h.control->OpenAreaMenu(h.Area(), h.Area().mapToGlobal(QPoint(60, 60)));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QMenu* objects = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Objects") {
            objects = action->menu();
        }
    }
    ASSERT_NE(objects, nullptr);
    std::vector<std::string> items;
    for (QAction* action : objects->actions()) {
        items.push_back(action->text().toStdString());
    }
    // The entries, then (after a separator) the menu's own items.
    EXPECT_EQ(items, (std::vector<std::string>{"Toy 1 \"toy1\"", "Toy 2 \"toy2\"", "Toy 3 \"toy3\"",
                                               "", "Add a picture\u2026", "Add the desktop ring",
                                               "Remove from the objects bar"}));
    menu->close();
}

TEST_F(ObjectsBarTest, SwitchingSavesAndRestoresEachObjectsView) {
    // Both entries share one model, so different positions after a switch come from the saved
    // views and not from the model file.
    const std::string model = FourCubeModel(h.programDir);
    const TestThing first = h.AddCatalogueThing(1, model);
    h.AddCatalogueThing(2, model);
    h.control->ReloadCatalogue();
    scene3d::Camera& camera = *h.Area().Scene().camera;

    ClickTile(1);
    ObjectRecord* object = OnlyObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->CatalogueId, "toy1");
    EXPECT_EQ(h.Area().CurrentObjectName, "toy1");
    object->Root->SetPosition({2, 0, 1});
    camera.SetPosition({12, 18, 14});

    ClickTile(2);
    EXPECT_TRUE(std::filesystem::exists(h.programDir + "toy1.tmv")) << "toy1's view was saved";
    ASSERT_NE(OnlyObject(), nullptr);
    EXPECT_EQ(OnlyObject()->CatalogueId, "toy2");
    EXPECT_EQ(first.Notices().back(), "6 1") << "toy1's thing was told it was removed";
    // Moves the camera away from toy1's view, so that finding it at (12, 18, 14) after the next
    // switch proves the view was read back and not just left alone.
    camera.SetPosition({5, 30, 5});

    ClickTile(1);
    ASSERT_NE(OnlyObject(), nullptr);
    EXPECT_EQ(OnlyObject()->CatalogueId, "toy1");
    EXPECT_EQ(OnlyObject()->Root->Position(), QVector3D(2, 0, 1)) << "where toy1 stood";
    EXPECT_EQ(camera.Position(), QVector3D(12, 18, 14)) << "and the camera with it";

    // The tile of the object shown: saved, removed and loaded back from
    // that view.
    OnlyObject()->Root->SetPosition({-1, 0, 3});
    // Saving has to come before the removal: loading the older file would put toy1 back at (2, 0,
    // 1).
    ClickTile(1);
    ASSERT_NE(OnlyObject(), nullptr);
    EXPECT_EQ(OnlyObject()->CatalogueId, "toy1");
    EXPECT_EQ(OnlyObject()->Root->Position(), QVector3D(-1, 0, 3));
    EXPECT_FALSE(h.Area().LoadingScreenShown());
}

TEST_F(ObjectsBarTest, ATileClickStopsTheDemoWithoutTellingTheThings) {
    const TestThing thing = h.StartThing(FourCubeModel(h.programDir));
    h.AddCatalogueThing(1, "");
    h.control->ReloadCatalogue();
    h.Area().DemoClicked();
    ASSERT_TRUE(h.Area().Demo().On());
    EXPECT_EQ(thing.Notices().back(), "1033 65536") << "DemoStarted";
    ClickTile(1);
    EXPECT_FALSE(h.Area().Demo().On());
    EXPECT_FALSE(h.Area().Demo().TimersActive());
    // rfind from position 0 matches at the start only, so 0 means the notice begins with 1034. All
    // notices are searched, because a DemoStopped could be followed by others and the last one
    // alone would not show it.
    for (const std::string& notice : thing.Notices()) {
        EXPECT_NE(notice.rfind("1034", 0), 0U) << "no DemoStopped";
    }
}

}  // namespace
}  // namespace tesmo::testing
