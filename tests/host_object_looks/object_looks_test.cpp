// The four standard things with the real runner, as a new user meets them:
// the demo explains their parts, its cone standing at the part it names, and
// a thing looks as it did at its first show once its default settings (which
// the host saves at the first switch away) are applied on its next show.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/area/area_scene.h"
#include "host/area/demo_mode.h"
#include "host/area/object_tiles_box.h"
#include "scene3d/camera.h"
#include "scene3d/gl/offscreen_context.h"
#include "scene3d/gl/scene_view.h"
#include "scene3d/material.h"
#include "scene3d/mesh_data.h"
#include "scene3d/node.h"
#include "scene3d/shapes.h"
#include "tests/host_integration/in_process_host.h"

namespace tesmo::testing {
namespace {

// The object of the catalogue entry shown with its parts, or null.
const ObjectRecord* Shown(InProcessHost& h, const std::string& catalogueId) {
    return h.host.objects.ObjectAt(h.ShownObject(catalogueId));
}

const PartRecord* FindPart(const ObjectRecord& object, const std::string& name) {
    for (int n = 1; n <= object.PartCount; ++n) {
        const PartRecord* part = object.Parts[static_cast<std::size_t>(n)].get();
        if (part != nullptr && part->Name == name) {
            return part;
        }
    }
    return nullptr;
}

// Shows the catalogue entry by a click on its tile and waits until it is in
// with its parts and the runner has had time to set it up.
bool ShowByTile(InProcessHost& h, const std::string& catalogueId) {
    const int index = h.host.catalogue.FindById(catalogueId);
    QLabel* picture = index != 0 ? h.Area().ObjectTiles().TilePicture(index) : nullptr;
    if (picture == nullptr) {
        return false;
    }
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    const bool shown = h.WaitFor(20000, [&] {
        return Shown(h, catalogueId) != nullptr && !h.control->SceneChanging() &&
               h.host.objects.ObjectCount() == 1;
    });
    h.Pump(1500);  // set-up, settings and the first repaint
    return shown;
}

bool WaitForTheFirstStart(InProcessHost& h) {
    const bool shown = h.WaitFor(
        20000, [&] { return Shown(h, "CALC-T1") != nullptr && !h.control->SceneChanging(); });
    h.Pump(1500);
    return shown;
}

// Where a point of the scene is drawn, in the view's coordinates.
QPointF OnScreen(InProcessHost& h, const QVector3D& world) {
    scene3d::SceneView& view = h.Area().View();
    const scene3d::Camera& camera = *view.GetCamera();
    const QVector3D clip = camera.ProjectionMatrix(view.size()).map(camera.ViewMatrix().map(world));
    return {(clip.x() + 1.0) / 2.0 * view.width(), (1.0 - clip.y()) / 2.0 * view.height()};
}

// The screen rectangle round a part's drawn geometry.
QRectF ScreenBox(InProcessHost& h, const scene3d::Node& node) {
    const QMatrix4x4 world = node.WorldMatrix();
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const scene3d::MeshPart& piece : node.Mesh().parts) {
        for (const QVector3D& local : piece.positions) {
            const QPointF p = OnScreen(h, world.map(local));
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

double Distance(const QPointF& a, const QPointF& b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

TEST(DemoHints, ThePanelNamesAPartOfTheThingShownAndTheConePointsAtIt) {
    const struct { const char* catalogueId; } cases[] = {{"CALC-T1"}, {"CLOCK-T1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catalogueId);
        InProcessHost h(true);
        ASSERT_TRUE(WaitForTheFirstStart(h));
        if (std::string(c.catalogueId) != "CALC-T1") {
            ASSERT_TRUE(ShowByTile(h, c.catalogueId));
        }
        // The demo stays with this thing; switched off, then on by its button.
        h.host.settings.DemoChangesObjects = false;
        h.host.settings.DemoHints = true;
        DemoMode& demo = h.Area().Demo();
        if (demo.On()) {
            h.Area().DemoClicked();
        }
        ASSERT_FALSE(demo.HintPanel().isVisible());
        h.Area().DemoClicked();
        ASSERT_TRUE(demo.On());
        ASSERT_TRUE(h.WaitFor(4000, [&] { return demo.HintPanel().isVisible(); }))
            << "no hint within 4 s of switching the demo on";

        const ObjectRecord* object = Shown(h, c.catalogueId);
        ASSERT_NE(object, nullptr);
        const PartRecord* hint = nullptr;
        for (int n = 1; n <= object->PartCount; ++n) {
            const PartRecord& part = *object->Parts[static_cast<std::size_t>(n)];
            if (part.Name.starts_with("ht_") &&
                QString::fromStdString(part.PartString) == demo.HintText()) {
                hint = &part;
            }
        }
        ASSERT_NE(hint, nullptr) << "the panel's text \"" << demo.HintText().toStdString()
                                 << "\" is no hint of the thing shown";
        const PartRecord* explained = FindPart(*object, hint->Name.substr(3));
        ASSERT_NE(explained, nullptr) << hint->Name << " names no part";

        const AreaScene& scene = h.Area().Scene();
        ASSERT_TRUE(scene.demoPointer->Visible());
        EXPECT_LT(Distance(OnScreen(h, scene.demoPointer->WorldPosition()),
                           OnScreen(h, hint->SceneObject->WorldPosition())),
                  3.0)
            << "the cone stands away from " << hint->Name;
        // The tip (the cone's narrow end) lands on the part explained; the cone
        // bobs, so it may stop a little short.
        const scene3d::Cylinder& cone = *scene.demoPointerCone;
        const QPointF tip = OnScreen(h, cone.WorldMatrix().map(QVector3D(0, cone.Height() / 2, 0)));
        const QRectF target = ScreenBox(h, *explained->SceneObject).adjusted(-12, -12, 12, 12);
        EXPECT_TRUE(target.contains(tip))
            << "the cone's tip at (" << tip.x() << ", " << tip.y() << ") misses " << explained->Name
            << " at (" << target.left() << ", " << target.top() << ") - (" << target.right() << ", "
            << target.bottom() << ")";
    }
}

// What a part looks like as far as settings can change it: its colour and
// the average colour of its picture.
struct PartLook {
    std::string name;
    scene3d::Colour diffuse;
    bool textured = false;
    QColor pictureMean;
};

QColor MeanColour(const QImage& picture) {
    if (picture.isNull()) {
        return QColor();
    }
    const QImage small = picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double red = 0, green = 0, blue = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const QColor c = small.pixelColor(x, y);
            red += c.red();
            green += c.green();
            blue += c.blue();
        }
    }
    const double n = small.width() * small.height();
    return QColor(static_cast<int>(red / n), static_cast<int>(green / n),
                  static_cast<int>(blue / n));
}

std::vector<PartLook> Looks(const ObjectRecord& object) {
    std::vector<PartLook> looks;
    for (int n = 1; n <= object.PartCount; ++n) {
        const PartRecord& part = *object.Parts[static_cast<std::size_t>(n)];
        if (part.SceneObject == nullptr || !part.SceneObject->IsDrawn()) {
            continue;
        }
        const scene3d::Material& material = part.SceneObject->GetMaterial();
        looks.push_back({part.Name, material.front.diffuse, material.HasTexture(),
                         MeanColour(material.HasTexture() ? material.TextureImage() : QImage())});
    }
    return looks;
}

int ColourGap(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// The view from the camera's starting place, so two pictures of one thing
// are taken alike whatever the demo or the user did with the camera.
QImage Picture(InProcessHost& h) {
    h.Area().Scene().camera->SetPosition({kViewCameraX, kViewCameraY, kViewCameraZ});
    h.Pump(200);
    return h.Area().View().GrabFrame();
}

// The average colour of a 7 x 7 patch round a point of the picture.
QColor Patch(const QImage& picture, const QPointF& centre) {
    const QRect square(static_cast<int>(centre.x()) - 3, static_cast<int>(centre.y()) - 3, 7, 7);
    return MeanColour(picture.copy(square));
}

TEST(ThingLooks, TheDefaultSettingsKeepTheLookOfTheFirstShow) {
    struct Case {
        const char* catalogueId;
        // The parts meant to show the thing's pictures: the only ones whose
        // picture may change, "Randomize" painting a new one each time.
        std::vector<std::string> picturePlaces;
        // A body part and a point on it, in its own space, that must keep its
        // colour on screen.
        const char* body;
        QVector3D bodyPoint;
        // Most of the thing's drawn area that may change: about its picture
        // places and the hands of the clock, far below a thing whose whole
        // body turns into a picture or another colour.
        double mostChangedShare;
        // Filled at the first show.
        std::vector<PartLook> first;
        QImage firstPicture;
        QPointF bodyAt;
    };
    Case cases[] = {
        {"CALC-T1", {"panel"}, "drag", {0, 0.4F, 4.8F}, 0.3, {}, {}, {}},
        {"CLOCK-T1", {"disk", "inlay"}, "obod", {0, 4.42F, 0.35F}, 0.45, {}, {}, {}},
        {"CALEND-T1", {"kart"}, "drag", {0, 0.3F, 2.3F}, 0.35, {}, {}, {}},
        {"COMPUTER-T1", {"disp"}, "box", {0, 2.5F, 0}, 0.25, {}, {}, {}},
    };
    InProcessHost h(true);
    ASSERT_TRUE(WaitForTheFirstStart(h));
    h.Area().DemoClicked();  // off, so the demo neither swings nor moves on
    ASSERT_FALSE(h.Area().Demo().On());
    // Each thing's first show, while it has no settings file; switching to the
    // next one saves its default settings.
    for (Case& c : cases) {
        SCOPED_TRACE(c.catalogueId);
        if (Shown(h, c.catalogueId) == nullptr) {
            ASSERT_TRUE(ShowByTile(h, c.catalogueId));
        }
        const ObjectRecord& object = *Shown(h, c.catalogueId);
        c.first = Looks(object);
        c.firstPicture = Picture(h);
        const PartRecord* body = FindPart(object, c.body);
        ASSERT_NE(body, nullptr);
        c.bodyAt = OnScreen(h, body->SceneObject->WorldMatrix().map(c.bodyPoint));
    }
    // Each thing again, now with its default settings applied.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catalogueId);
        ASSERT_TRUE(ShowByTile(h, c.catalogueId));
        const std::vector<PartLook> again = Looks(*Shown(h, c.catalogueId));
        const QImage againPicture = Picture(h);

        ASSERT_EQ(c.first.size(), again.size());
        for (std::size_t i = 0; i < again.size(); ++i) {
            const PartLook& first = c.first[i];
            const std::string& name = first.name;
            const bool picturePlace = std::find(c.picturePlaces.begin(), c.picturePlaces.end(),
                                                name) != c.picturePlaces.end();
            EXPECT_LT(std::abs(first.diffuse.r - again[i].diffuse.r) +
                          std::abs(first.diffuse.g - again[i].diffuse.g) +
                          std::abs(first.diffuse.b - again[i].diffuse.b),
                      0.05F)
                << name << " changed its colour";
            if (!picturePlace) {
                EXPECT_EQ(first.textured, again[i].textured) << name;
                if (first.textured && again[i].textured) {
                    EXPECT_LE(ColourGap(first.pictureMean, again[i].pictureMean), 16)
                        << name << " got another picture, which only picture places may";
                }
            }
        }

        // On screen: the body keeps its colour, and little of the thing changes.
        const QImage& firstPicture = c.firstPicture;
        ASSERT_EQ(firstPicture.size(), againPicture.size());
        EXPECT_LE(ColourGap(Patch(firstPicture, c.bodyAt), Patch(againPicture, c.bodyAt)), 24)
            << c.body << " changed its colour on screen";
        const QColor background = firstPicture.pixelColor(2, 2);
        qint64 drawn = 0, changed = 0;
        for (int y = 0; y < firstPicture.height(); ++y) {
            for (int x = 0; x < firstPicture.width(); ++x) {
                const QColor a = firstPicture.pixelColor(x, y);
                const QColor b = againPicture.pixelColor(x, y);
                if (ColourGap(a, background) <= 4 && ColourGap(b, background) <= 4) {
                    continue;
                }
                ++drawn;
                changed += ColourGap(a, b) > 48 ? 1 : 0;
            }
        }
        ASSERT_GT(drawn, 0);
        const double share = static_cast<double>(changed) / static_cast<double>(drawn);
        EXPECT_LE(share, c.mostChangedShare) << "of the thing's pixels changed";
        std::printf("%s: %.3f of the drawn pixels changed\n", c.catalogueId, share);
    }
}

}  // namespace
}  // namespace tesmo::testing
