// Small things people expect, through the host's real windows: the desktop
// ring's cards read from the camera's side with their whole names, a picture
// entry without a chosen picture shows the sample, the menu's demo item acts
// on the demo the user saw, a part hint goes when the camera moves, and
// Escape leaves full screen or clears the calculator.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/area/area_bars.h"
#include "host/area/area_controls.h"
#include "host/area/area_skin.h"
#include "host/area/button/picture_button.h"
#include "host/area/demo_mode.h"
#include "host/paint/image/bmp_file.h"
#include "host/protocol/file_card.h"
#include "host/registry/platform_registry.h"
#include "host/scene/catalogue/catalogue_edit.h"
#include "runner/things/picture_thing.h"
#include "scene3d/camera.h"
#include "scene3d/camera_ops.h"
#include "scene3d/gl/offscreen_context.h"
#include "scene3d/gl/scene_view.h"
#include "scene3d/material.h"
#include "scene3d/node.h"
#include "tests/host_integration/in_process_host.h"
#include "tests/host_program/program_folder.h"

namespace tesmo::testing {
namespace {

// The object shown for a catalogue id, once it has its parts; nullptr before.
const ObjectRecord* ObjectOf(InProcessHost& h, const std::string& catalogueId) {
    return h.host.objects.ObjectAt(h.ShownObject(catalogueId));
}

std::vector<const PartRecord*> PartsWhere(const ObjectRecord& object,
                                          const std::function<bool(const PartRecord&)>& keep) {
    std::vector<const PartRecord*> parts;
    for (int p = 1; p <= object.PartCount; ++p) {
        const PartRecord* part = object.Parts[static_cast<std::size_t>(p)].get();
        if (part != nullptr && part->SceneObject != nullptr && keep(*part)) {
            parts.push_back(part);
        }
    }
    return parts;
}

QImage TextureOf(const PartRecord& part) {
    const scene3d::Material& material = part.SceneObject->GetMaterial();
    return material.textureEnabled ? material.TextureImage().convertToFormat(QImage::Format_RGB32)
                                   : QImage();
}

// The test process's own variable, back as it was when the test ends.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A host whose program folder holds the runner and the shipped things.
class WithRunner : public ::testing::Test {
protected:
    WithRunner() {
        EXPECT_TRUE(ProgramFolder::CopyFolder(TESMO_BIN_DIR, QString::fromStdString(h.programDir)));
    }
    // Writes an entry into the catalogue and shows it in the window.
    void AddAndShow(const std::string& id, const std::string& text) {
        PlatformRegistryStore registry;
        ASSERT_TRUE(AddCatalogueEntry(registry, id, text));
        h.control->ReloadCatalogue();
        const int n = h.host.catalogue.FindById(id);
        ASSERT_NE(n, 0);
        h.control->SwitchObject(n);
    }

    InProcessHost h;
};

// Where a point of a part's plane lands in the view (y down).
QPointF ScreenPoint(InProcessHost& h, const scene3d::Node& node, QVector3D local) {
    scene3d::SceneView& view = h.Area().View();
    const scene3d::Camera& camera = *view.GetCamera();
    const QVector3D clip = camera.ProjectionMatrix(view.size())
                               .map(camera.ViewMatrix().map(node.WorldMatrix().map(local)));
    return {(clip.x() + 1.0) / 2.0 * view.width(), (1.0 - clip.y()) / 2.0 * view.height()};
}

TEST_F(WithRunner, DesktopCardsShowTheirWholeNamesReadingLeftToRightFromTheCamera) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString desktop = home.path() + "/Desktop";
    ASSERT_TRUE(QDir().mkpath(desktop));
    const std::vector<std::string> names = {"report.txt", "notes"};
    for (const std::string& name : names) {
        QFile file(desktop + "/" + QString::fromStdString(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("some words\n");
    }
    // The runner the host starts finds its desktop folder under HOME.
    const EnvironmentVariable homeVariable("HOME", home.path().toStdString());
    AddAndShow(kDesktopEntryId, DesktopEntryText(h.programDir));

    // Cards are the parts with a hint: two per entry, front and back.
    auto cards = [this](const std::string& hint) {
        const ObjectRecord* ring = ObjectOf(h, kDesktopEntryId);
        return ring == nullptr ? std::vector<const PartRecord*>()
                               : PartsWhere(*ring, [&hint](const PartRecord& part) {
                                     return part.HintText == hint && !TextureOf(part).isNull();
                                 });
    };
    ASSERT_TRUE(h.WaitFor(20000, [&] {
        return cards("report").size() == 2 && cards("notes").size() == 2;
    })) << "the ring shows two painted cards for each entry";
    h.Pump(100);

    const QVector3D eye = h.Area().View().GetCamera()->WorldPosition();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = desktop.toStdString() + "/" + name;
        const QImage card =
            paint::Bmp24Image(PaintFileCard(path)).convertToFormat(QImage::Format_RGB32);
        const FileCardName laid = LayOutFileCardName(QString::fromStdString(name),
                                                     kFileCardNameWidth, kFileCardNameHeight);
        EXPECT_EQ(laid.Lines.join(QString()).toStdString(), name) << "the whole name is written";

        const std::vector<const PartRecord*> both =
            cards(QFileInfo(QString::fromStdString(name)).completeBaseName().toStdString());
        ASSERT_EQ(both.size(), 2U);
        for (const PartRecord* face : both) {
            EXPECT_TRUE(TextureOf(*face) == card) << "each card wears the entry's card picture";
        }
        // The card the eye meets first is the one seen.
        const scene3d::Node& front = *both[0]->SceneObject;
        const scene3d::Node& back = *both[1]->SceneObject;
        const scene3d::Node& seen =
            (front.WorldPosition() - eye).length() < (back.WorldPosition() - eye).length() ? front
                                                                                           : back;
        const QVector3D facing = seen.WorldMatrix().mapVector({0, 0, 1});
        EXPECT_GT(QVector3D::dotProduct(facing, eye - seen.WorldPosition()), 0.0F)
            << "the card seen shows its face, not its back";
        // The picture's columns run along the plane's x (u 0 to 1), its rows
        // down the plane's y (the top row at +y).
        const QPointF left = ScreenPoint(h, seen, {-0.4F, 0, 0});
        const QPointF right = ScreenPoint(h, seen, {0.4F, 0, 0});
        const QPointF top = ScreenPoint(h, seen, {0, 0.4F, 0});
        const QPointF bottom = ScreenPoint(h, seen, {0, -0.4F, 0});
        EXPECT_LT(left.x(), right.x()) << "the name reads left to right";
        EXPECT_LT(top.y(), bottom.y()) << "the name stands upright";
    }
}

TEST_F(WithRunner, APictureEntryWithoutAChosenPictureShowsTheSample) {
    const std::string id = PictureEntryId(1);
    // Settings saved with the empty default picture.
    const std::string settings = PictureSettingsText("", {3.0F, 3.0F}, "Nothing chosen");
    QFile file(QString::fromStdString(h.programDir + id + ".ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(settings.data(), static_cast<qint64>(settings.size()));
    file.close();
    AddAndShow(id, PictureEntryText("Nothing chosen", id, kPictureTilePicture, h.programDir));

    const QImage sample = QImage(QString::fromStdString(h.programDir + runner::kPictureSampleFile))
                              .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(sample.isNull()) << "the model's sample picture ships with the program";
    auto plane = [this]() -> const PartRecord* {
        const ObjectRecord* picture = ObjectOf(h, PictureEntryId(1));
        if (picture == nullptr) {
            return nullptr;
        }
        const auto drag =
            PartsWhere(*picture, [](const PartRecord& part) { return part.Name == "drag"; });
        return drag.empty() ? nullptr : drag.front();
    };
    ASSERT_TRUE(h.WaitFor(20000, [&] {
        return plane() != nullptr && plane()->HintText == "Nothing chosen";
    })) << "the picture's settings were read";
    h.Pump(200);
    EXPECT_TRUE(TextureOf(*plane()) == sample) << "the plane wears the sample, not plain white";
}

// Opens the area menu as a person does, with a right click in the view, and
// answers its "Demo on/off" item; the menu stays open.
QAction* DemoItemOfTheMenuOpenedInTheView(InProcessHost& h) {
    QTest::mouseClick(&h.Area().View(), Qt::RightButton, {}, QPoint(80, 80));
    h.Pump(50);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        return nullptr;
    }
    for (QAction* action : menu->actions()) {
        if (action->text() == "Demo on/off") {
            return action;
        }
    }
    return nullptr;
}

TEST(AreaMenuDemo, TheItemSwitchesTheDemoTheUserSawAndTheButtonShowsIt) {
    const struct {
        const char* seen;
        bool running;
    } cases[] = {{"running", true}, {"stopped", false}};
    InProcessHost h;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seen);
        DemoMode& demo = h.Area().Demo();
        if (demo.On() != c.running) {
            h.Area().DemoClicked();
        }
        ASSERT_EQ(h.Area().Controls().demoButton->isChecked(), c.running);

        QAction* item = DemoItemOfTheMenuOpenedInTheView(h);
        ASSERT_NE(item, nullptr) << "the right click opened the area menu";
        EXPECT_TRUE(item->isCheckable());
        EXPECT_EQ(item->isChecked(), c.running) << "the item is checked while the demo runs";
        QApplication::activePopupWidget()->close();
        item->trigger();
        h.Pump(50);

        EXPECT_EQ(demo.On(), !c.running);
        QPushButton& button = *h.Area().Controls().demoButton;
        EXPECT_EQ(button.isChecked(), !c.running) << "the demo button shows whether it runs";
        if (const PictureButton* face = h.Area().Skin().SkinButtonOf(&button)) {
            EXPECT_EQ(face->Latched(), !c.running) << "the skin's face shows it too";
        }
    }
}

// The part hint window on screen, or nullptr.
const QLabel* ShownHint(const std::string& text) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (label != nullptr && label->isVisible() && label->text().toStdString() == text) {
            return label;
        }
    }
    return nullptr;
}

TEST(PartHint, GoesWhenTheCameraMovesWhateverMovesIt) {
    const struct {
        const char* mover;
        std::function<void(AreaWindow&)> move;
    } cases[] = {
        {"the wheel", [](AreaWindow& a) { a.Input().Wheel(120, WheelAction::Zoom); }},
        // The knobs and the demo's swing orbit the camera directly.
        {"an orbit", [](AreaWindow& a) { scene3d::Orbit(*a.Scene().camera, 0, 3); }},
    };
    InProcessHost h;
    h.StartThing(FourCubeModel(h.folder.path().toStdString()));
    ObjectRecord& cubes = *h.host.objects.ObjectAt(1);
    cubes.Parts[2]->HintText = "Cube b";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mover);
        // The pointer comes to rest on cube b; after a second its hint shows.
        QCursor::setPos(h.Area().View().mapToGlobal(h.ViewPointOf(1, 2)) + QPoint(1, 0));
        h.Pump(50);
        QCursor::setPos(h.Area().View().mapToGlobal(h.ViewPointOf(1, 2)));
        ASSERT_TRUE(h.WaitFor(20000, [] { return ShownHint("Cube b") != nullptr; }));

        c.move(h.Area());
        h.Pump(300);
        EXPECT_EQ(ShownHint("Cube b"), nullptr) << "the hint went with the move";
        h.Pump(1300);
        EXPECT_EQ(ShownHint("Cube b"), nullptr) << "and stays away while the pointer rests";
    }
}

TEST(AreaKeys, EscapeLeavesFullScreen) {
    InProcessHost h;
    h.Area().ToggleFullScreen();
    h.Pump(200);
    ASSERT_TRUE(h.Area().IsFullScreen());
    QTest::keyClick(&h.Area(), Qt::Key_Escape);
    h.Pump(200);
    EXPECT_FALSE(h.Area().IsFullScreen());
    QTest::keyClick(&h.Area(), Qt::Key_Escape);
    EXPECT_FALSE(h.Area().IsFullScreen()) << "a window not in full screen stays as it is";
}

TEST(AreaKeys, EscapeClearsTheCalculator) {
    InProcessHost h(true);
    auto display = [&h]() -> std::string {
        const ObjectRecord* calculator = ObjectOf(h, "CALC-T1");
        const auto indik =
            calculator == nullptr
                ? std::vector<const PartRecord*>()
                : PartsWhere(*calculator, [](const PartRecord& p) { return p.Name == "indik"; });
        return indik.empty() ? std::string() : indik.front()->HintText;
    };
    ASSERT_TRUE(h.WaitFor(20000, [&] { return !display().empty(); })) << "the first start shows it";
    QTest::keyClicks(&h.Area(), "12+3");
    h.Pump(100);
    ASSERT_EQ(display(), "3") << "3 is being typed";
    QTest::keyClick(&h.Area(), Qt::Key_Escape);
    h.Pump(100);
    EXPECT_EQ(display(), "0");
    QTest::keyClicks(&h.Area(), "5=");
    h.Pump(100);
    EXPECT_EQ(display(), "5.") << "the pending sum went too, as with the C key";
}

}  // namespace
}  // namespace tesmo::testing
