// The objects menu's own items with the real runner: a picture the user
// chooses becomes a tile and shows in the window at once, and again after the
// host starts anew; the object shown can be taken off the bar.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/area/object_tiles_box.h"
#include "host/registry/platform_registry.h"
#include "host/scene/catalogue/catalogue_edit.h"
#include "scene3d/gl/offscreen_context.h"
#include "scene3d/gl/scene_view.h"
#include "scene3d/material.h"
#include "scene3d/node.h"
#include "tests/host_integration/in_process_host.h"
#include "tests/host_program/program_folder.h"

namespace tesmo::testing {
namespace {

bool StrongRed(const QColor& colour) {
    return colour.red() > 150 && colour.green() < 70 && colour.blue() < 70;
}

// The share of a picture's pixels that are strongly red.
double RedShare(const QImage& picture) {
    if (picture.isNull()) {
        return 0.0;
    }
    qint64 red = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            red += StrongRed(picture.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return static_cast<double>(red) / (static_cast<double>(picture.width()) * picture.height());
}

class ObjectsMenu : public ::testing::Test {
protected:
    // Opens the area menu of the first window and answers its "Objects"
    // submenu, the menu left open; CloseMenu closes it.
    QMenu* OpenObjectsMenu() {
        h.control->OpenAreaMenu(h.Area(), h.Area().mapToGlobal(QPoint(60, 60)));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return nullptr;
        }
        for (QAction* action : menu->actions()) {
            if (action->text() == "Objects") {
                return action->menu();
            }
        }
        return nullptr;
    }
    static void CloseMenu() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    }
    // The items after the catalogue's, as "text" or "text (off)".
    std::vector<std::string> OwnItems() {
        std::vector<std::string> items;
        QMenu* objects = OpenObjectsMenu();
        bool afterSeparator = false;
        for (QAction* action : objects ? objects->actions() : QList<QAction*>()) {
            if (action->isSeparator()) {
                afterSeparator = true;
            } else if (afterSeparator) {
                items.push_back(action->text().toStdString() +
                                (action->isEnabled() ? "" : " (off)"));
            }
        }
        CloseMenu();
        return items;
    }
    // Triggers an item of the Objects menu; false when there is none.
    bool Choose(const QString& text) {
        QMenu* objects = OpenObjectsMenu();
        QAction* item = nullptr;
        for (QAction* action : objects ? objects->actions() : QList<QAction*>()) {
            if (action->text() == text) {
                item = action;
            }
        }
        CloseMenu();
        if (item == nullptr) {
            return false;
        }
        item->trigger();
        return true;
    }
    // The texture of the object's "drag" part once that object is in with
    // its parts; null otherwise.
    QImage PictureTexture(const std::string& catalogueId) {
        for (int n = 1; n <= h.host.objects.ObjectCount(); ++n) {
            const ObjectRecord* object = h.host.objects.ObjectAt(n);
            if (object == nullptr || object->CatalogueId != catalogueId) {
                continue;
            }
            for (int p = 1; p <= object->PartCount; ++p) {
                const PartRecord& part = *object->Parts[static_cast<std::size_t>(p)];
                if (part.Name == "drag" && part.SceneObject != nullptr &&
                    part.SceneObject->GetMaterial().textureEnabled) {
                    return part.SceneObject->GetMaterial().TextureImage();
                }
            }
        }
        return QImage();
    }
    bool ShowsRedPicture(const std::string& catalogueId) {
        const QImage texture = PictureTexture(catalogueId);
        return !texture.isNull() && StrongRed(texture.pixelColor(0, 0));
    }
    // Serves the host until done() holds, at most 20 s; whether it held.
    bool WaitFor(const std::function<bool()>& done) {
        for (int waited = 0; waited < 20000; waited += 50) {
            if (done()) {
                return true;
            }
            h.Pump(50);
        }
        return done();
    }
    // The tile picture of the catalogue entry; null when it has no tile.
    QImage TilePicture(const std::string& id) {
        const int n = h.host.catalogue.FindById(id);
        QLabel* picture = n != 0 ? h.Area().ObjectTiles().TilePicture(n) : nullptr;
        return picture != nullptr ? picture->pixmap().toImage() : QImage();
    }

    InProcessHost h;
};

TEST_F(ObjectsMenu, AnAddedPictureShowsAtOnceStaysAfterARestartAndCanBeRemoved) {
    ASSERT_TRUE(ProgramFolder::CopyFolder(TESMO_BIN_DIR, QString::fromStdString(h.programDir)));
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    const std::string redFile = pictures.path().toStdString() + "/red roses.png";
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(redFile)));
    int choices = 0;
    h.control->Menus().choosePicture = [&] {
        ++choices;
        return redFile;
    };
    EXPECT_EQ(OwnItems(), (std::vector<std::string>{"Add a picture\u2026", "Add the desktop ring",
                                                    "Remove from the objects bar (off)"}))
        << "nothing shown yet, so nothing to remove";

    EXPECT_LT(RedShare(h.Area().View().GrabFrame()), 0.01) << "nothing red before";

    ASSERT_TRUE(Choose(QStringLiteral("Add a picture\u2026")));
    EXPECT_EQ(choices, 1);
    ASSERT_NE(h.host.catalogue.FindById("PICT-1"), 0) << "the catalogue was read again at once";
    EXPECT_EQ(h.host.catalogue.EntryAt(h.host.catalogue.FindById("PICT-1"))->Name, "red roses");
    EXPECT_GT(RedShare(TilePicture("PICT-1")), 0.9) << "the tile shows a thumbnail of the picture";
    ASSERT_TRUE(WaitFor([this] { return ShowsRedPicture("PICT-1"); }))
        << "the window switched to the picture and the thing showed the chosen file";
    EXPECT_EQ(h.Area().CurrentObjectName, "PICT-1");
    h.Pump(100);
    const double shownShare = RedShare(h.Area().View().GrabFrame());
    EXPECT_GT(shownShare, 0.05) << "the picture fills a clear part of the view";

    // Closed as "X" closes it, and started again over the same folders and
    // registry: the saved view brings the picture back, its tile is there.
    h.control->CloseSaving();
    h.control.reset();
    PlatformRegistryStore registry;
    ASSERT_TRUE(ReadCatalogue(registry, h.host.catalogue));
    h.control = std::make_unique<ControlWindow>(h.host, StartFlags{});
    std::string error;
    ASSERT_TRUE(h.control->Open(&error)) << error;
    h.control->FirstPaint();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.Area()));
    ASSERT_TRUE(WaitFor([this] { return ShowsRedPicture("PICT-1"); }))
        << "the picture is shown again after the restart";
    EXPECT_GT(RedShare(TilePicture("PICT-1")), 0.9) << "its tile is on the bar";
    // The runner entered its standard things as it started again.
    EXPECT_NE(h.host.catalogue.FindById("CALC-T1"), 0);

    // The picture is the object shown, so it can be taken off the bar.
    std::string question;
    h.control->Menus().confirm = [&question](const std::string& text) {
        question = text;
        return true;
    };
    ASSERT_TRUE(Choose("Remove from the objects bar"));
    EXPECT_EQ(question, "Remove \"red roses\" from the objects bar?");
    EXPECT_EQ(h.host.catalogue.FindById("PICT-1"), 0);
    EXPECT_TRUE(TilePicture("PICT-1").isNull());
    EXPECT_EQ(h.Area().ObjectTiles().TileCount(), h.host.catalogue.CatalogueCount());
}

}  // namespace
}  // namespace tesmo::testing
