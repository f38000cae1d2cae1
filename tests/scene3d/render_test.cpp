/*
 * Draws small scenes and reads back pixels, draw calls, triangle counts and frame counts to check
 * both the picture and how it was made. Tests on the Rendering fixture add bodies to its scene,
 * call Render(), which draws the current scene with the current settings through one
 * OffscreenRenderer, and mostly read colours with At(). The tests of merged drawing render more
 * than once on purpose, since one frame builds a batch and the next uses it. The SceneViewPainting
 * tests set up their own scenes and drive a SceneView, one through the event loop and one through
 * GrabFrame().
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QImage>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scene3d/camera.h"
#include "scene3d/flat_shapes.h"
#include "scene3d/free_form.h"
#include "scene3d/gl/offscreen_renderer.h"
#include "scene3d/gl/scene_view.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"
#include "scene3d/shapes.h"
#include "tests/scene3d/gl_test_app.h"
#include "tests/scene3d/test_scene.h"

namespace tesmo::scene3d {
namespace {

// The view is square with its centre at pixel (100, 100), and the width of 200 gives AreaScene a
// focal length of 25. The fixture's tests read fixed pixels, so another size means working those
// positions out again.
constexpr QSize kSize{200, 200};

// A scene like an area window's: a camera on +Z looking at the origin and
// the window's two lights.
class Rendering : public ::testing::Test {
protected:
    void SetUp() override {
        GlTestApp();
        renderer = std::make_unique<OffscreenRenderer>();
        // A failed ASSERT here ends SetUp and makes gtest skip the test body, so no test goes on
        // with an invalid renderer.
        ASSERT_TRUE(renderer->IsValid()) << renderer->Error().toStdString();
        // The bytes run blue, green, red from the top, so 0xFF0000 gives background pixels of
        // exactly (0, 0, 255), which the tests compare against.
        settings.background = Colour::FromBgr(0xFF0000);  // blue
    }

    void AddAreaLights() {
        for (QVector3D at : {QVector3D(-50, -50, -50), QVector3D(500, 500, 500)}) {
            // Hung under the root rather than under `top`, so that a test can call
            // top->FreeChildren() between rounds and keep its lights.
            LightSource* light = scene.Root().Create<LightSource>("");
            light->SetPosition(at);
        }
    }

    QImage Render() { return renderer->Render(scene.Root(), *camera, kSize, settings); }

    AreaScene area{{0, 0, 10}, kSize.width()};
    Scene& scene = area.scene;
    Node* top = area.top;
    Camera* camera = area.camera;
    ViewSettings settings;
    // Declared last and therefore destroyed first, while the scene it has drawn still exists.
    std::unique_ptr<OffscreenRenderer> renderer;
};

// Red, green and blue of a pixel.
struct Rgb {
    int r, g, b;
};
Rgb At(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

TEST_F(Rendering, RedCubeOnBlueBackground) {
    AddAreaLights();
    Cube* cube = top->Create<Cube>("cube");
    cube->SetSize(3, 3, 3);
    Material& m = cube->EditMaterial();
    // Green and blue are zero in both terms, so the lights alter the strength of the red; the
    // checks below ask for clear red and no exact shade.
    m.front.ambient = m.front.diffuse = Colour{1, 0, 0, 1};
    const QImage image = Render();
    ASSERT_EQ(image.size(), kSize);
    const Rgb centre = At(image, 100, 100);
    EXPECT_GT(centre.r, 40);
    EXPECT_LT(centre.g, 5);
    EXPECT_LT(centre.b, 5);
    for (QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 199), QPoint(199, 199)}) {
        const Rgb c = At(image, corner.x(), corner.y());
        EXPECT_EQ(c.r, 0);
        EXPECT_EQ(c.g, 0);
        EXPECT_EQ(c.b, 255);
    }
}

TEST_F(Rendering, TexturedPlaneShowsItsPictureTheRightWayUp) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 255, 0));
    picture.setPixel(0, 1, qRgb(255, 255, 0));
    picture.setPixel(1, 1, qRgb(255, 255, 255));
    Plane* plane = top->Create<Plane>("plane");
    plane->SetWidth(8);
    plane->SetHeight(8);
    Material& m = plane->EditMaterial();
    m.front.emission = Colour{1, 1, 1, 1};  // lit to full white, so the texels show as they are
    m.SetTextureImage(picture);
    m.textureEnabled = true;
    m.textureMode = TextureMode::Modulate;
    m.minFilter = m.magFilter = TextureFilter::Nearest;
    const QImage image = Render();
    struct Case {
        const char* name;
        QPoint at;
        Rgb expected;
    };
    // Each point lies 20 pixels from the centre on both axes, one in each quarter. With four
    // different colours a flip shows up: upside down, the top left would read (255, 255, 0).
    const std::vector<Case> cases = {
        {"top left", {80, 80}, {255, 0, 0}},
        {"top right", {120, 80}, {0, 255, 0}},
        {"bottom left", {80, 120}, {255, 255, 0}},
        {"bottom right", {120, 120}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rgb p = At(image, c.at.x(), c.at.y());
        EXPECT_NEAR(p.r, c.expected.r, 2);
        EXPECT_NEAR(p.g, c.expected.g, 2);
        EXPECT_NEAR(p.b, c.expected.b, 2);
    }
}

TEST_F(Rendering, ColourKeyedSpriteLetsTheBackgroundThrough) {
    // RGB32 has no alpha channel, so the see-through parts must come from the textureAlpha mode
    // set below.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));                  // the key colour, from the top-left pixel
    picture.setPixel(2, 2, qRgb(255, 255, 255));  // one opaque texel, below and right of the centre
    Sprite* sprite = top->Create<Sprite>("sprite");
    sprite->SetWidth(8);
    sprite->SetHeight(8);
    Material& m = sprite->EditMaterial();
    m.front.emission = Colour{1, 1, 1, 1};
    m.SetTextureImage(picture);
    m.textureEnabled = true;
    m.textureMode = TextureMode::Modulate;
    m.textureAlpha = TextureAlpha::TopLeftColourIsClear;
    m.blending = BlendMode::Transparency;
    m.minFilter = m.magFilter = TextureFilter::Nearest;
    const QImage image = Render();
    const Rgb clear = At(image, 70, 70);
    EXPECT_EQ(clear.b, 255);
    EXPECT_EQ(clear.r, 0);
    const Rgb opaque = At(image, 110, 110);
    EXPECT_EQ(opaque.r, 255);
}

TEST_F(Rendering, LitFaceIsBrighterThanUnlitFace) {
    // The single light, so the two faces differ by their angle to it. Turned 45 degrees, their
    // normals are about (0.7, 0, 0.7) and (-0.7, 0, 0.7): the first gets about 0.7 of the diffuse
    // light, the second none.
    LightSource* light = scene.Root().Create<LightSource>("light");
    light->SetPosition({100, 0, 0});
    Cube* cube = top->Create<Cube>("cube");
    cube->SetSize(4, 4, 4);
    cube->SetTurnAngle(45);  // one face turned to the light (+X), one away from it
    const QImage image = Render();
    const Rgb towards = At(image, 130, 100);
    const Rgb away = At(image, 70, 100);
    EXPECT_GT(towards.r, away.r + 60);
    EXPECT_GT(away.r, 0) << "the face away from the light still gets ambient light";
}

TEST_F(Rendering, SpecularHighlightAndFogShow) {
    LightSource* light = scene.Root().Create<LightSource>("light");
    light->SetPosition({0, 0, 100});  // behind the camera: the highlight sits mid-sphere
    Sphere* sphere = top->Create<Sphere>("sphere");
    sphere->SetRadius(3);
    sphere->SetSlices(32);
    Material& m = sphere->EditMaterial();
    m.front.ambient = Colour{0, 0, 0, 1};
    m.front.diffuse = Colour{0.3f, 0, 0, 1};
    const Rgb matte = At(Render(), 100, 100);
    // m still refers to the sphere's own material, so the change reaches the next Render(). Green
    // is compared because ambient and diffuse have none, which leaves the highlight as its source.
    m.front.specular = Colour{1, 1, 1, 1};
    m.front.shininess = 20;
    const Rgb shiny = At(Render(), 100, 100);
    EXPECT_GT(shiny.g, matte.g + 150) << "a white highlight over a red sphere";

    settings.fogEnabled = true;
    settings.fogStart = 1;
    settings.fogEnd = 5;  // the sphere's front (7 units away) lies beyond the fog's end
    const Rgb fogged = At(Render(), 100, 100);
    EXPECT_LT(fogged.r, 10);
    EXPECT_GT(fogged.b, 245) << "the background colour";
}

TEST_F(Rendering, InwardBodyShowsItsInsideAroundTheCamera) {
    // A background body seen from inside: a cube with negative sizes around the camera.
    Cube* room = scene.Root().Create<Cube>("FonKub");
    // The box reaches from -25 to 25 on each axis and so holds the camera at z = 10; the negative
    // sizes turn its faces inwards. No light is added, as emission shows without one.
    room->SetSize(-50, -50, -50);
    Material& m = room->EditMaterial();
    m.front.emission = Colour{0, 1, 0, 1};
    m.back.emission = Colour{1, 0, 1, 1};
    const Rgb p = At(Render(), 100, 100);
    EXPECT_GT(p.g, 240) << "the inner faces are the front faces";
    EXPECT_LT(p.r, 30) << "the back colour (magenta) must not show";
}

TEST_F(Rendering, RealMeshesAreDrawn) {
    AddAreaLights();
    struct Case {
        std::string file;
        bool actor;
    };
    for (const Case& c : std::vector<Case>{{"3DS/test1.3ds", false}, {"MD2/sydney.md2", true}}) {
        SCOPED_TRACE(c.file);
        top->FreeChildren();
        FreeForm* form = c.actor ? top->Create<Actor>("mesh") : top->Create<FreeForm>("mesh");
        // Read from the system's assimp model directory, so the machine running the test needs
        // these files.
        form->LoadFromFile("/usr/share/assimp/models/" + QString::fromStdString(c.file));
        // Fit the mesh into a 6-unit box around the origin.
        const Box& box = form->Mesh().bounds;
        const QVector3D extent = box.max - box.min;
        // The longest side becomes 6 and the others keep their proportion: extents of 3, 4 and 12
        // give a scale of 0.5.
        const float scale = 6 / std::max({extent.x(), extent.y(), extent.z()});
        form->SetScale({scale, scale, scale});
        // The scale acts before the position, so the centre has to be scaled too: a range of 2 to
        // 6 with scale 1.5 has its centre at 4 x 1.5 = 6, which a position of -6 brings to 0.
        form->SetPosition(-scale * (box.min + box.max) / 2);
        const QImage image = Render();
        int covered = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                covered += image.pixel(x, y) != qRgb(0, 0, 255);
            }
        }
        EXPECT_GT(covered, 100);
    }
}

// Pixels whose colour differs by more than `tolerance` in some channel.
int DifferentPixels(const QImage& a, const QImage& b, int tolerance) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > tolerance ||
                     std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                     std::abs(qBlue(p) - qBlue(q)) > tolerance;
        }
    }
    return count;
}

TEST_F(Rendering, MergedPartsLookLikePartsDrawnOneByOne) {
    AddAreaLights();
    camera->SetPosition({6, 8, 10});
    Node* object = top->Create<DummyCube>("object");
    // Every part shows its front to the camera; the magenta backs show only if
    // a back face slips through or the front and back sides are mixed up.
    auto paint = [](Node* node, Colour front) {
        Material& m = node->EditMaterial();
        m.front.ambient = m.front.diffuse = front;
        m.back.emission = Colour{1, 0, 1, 1};
    };
    const Colour red{1, 0, 0, 1}, green{0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        Cube* cube = object->Create<Cube>("cube" + std::to_string(i));
        cube->SetPosition({static_cast<float>(i) * 1.5f - 2.25f, -1.5f, 0});
        cube->SetTurnAngle(static_cast<float>(i) * 20);
        paint(cube, i % 2 ? red : green);
    }
    // Mirrored parts turn their winding around; merged, they must still show their fronts.
    Cube* mirrored = object->Create<Cube>("mirrored");
    mirrored->SetPosition({-1.5f, 1, 0});
    mirrored->SetScale({-1, 1, 1});
    paint(mirrored, red);
    for (int i = 0; i < 2; ++i) {
        Plane* plane = object->Create<Plane>("plane" + std::to_string(i));
        plane->SetPosition({static_cast<float>(i) * 1.5f - 3, 3, 1});
        plane->SetScale({i ? -1.0f : 1.0f, 1, 1});  // open: only the winding tells the sides apart
        paint(plane, green);
    }
    Sphere* sphere = object->Create<Sphere>("sphere");
    sphere->SetPosition({1.5f, 1, 0});
    sphere->SetScale({1, 2, 1});  // unevenly scaled normals
    paint(sphere, red);
    Torus* torus = object->Create<Torus>("torus");
    torus->SetPosition({0, 1, 1});
    paint(torus, green);
    for (int i = 0; i < 2; ++i) {
        Disk* disk = object->Create<Disk>("disk" + std::to_string(i));
        disk->SetPosition({static_cast<float>(i) * 2, 3, 0});
        paint(disk, green);
    }

    renderer->SetMerging(false);
    const QImage apart = Render();
    // Read before the next Render(), which replaces the count.
    const int apartCalls = renderer->LastDrawCalls();
    renderer->SetMerging(true);
    Render();  // the first merged frame builds the batches
    const QImage merged = Render();
    EXPECT_LT(renderer->LastDrawCalls(), apartCalls) << "alike siblings share draw calls";
    // Vertices placed on the CPU may round differently on a few edge pixels.
    EXPECT_LE(DifferentPixels(apart, merged, 8), 20);
    // Both pictures are searched, because a back side shown in both would pass the comparison
    // above. The blue background has no red and so does not count.
    for (const QImage& image : {apart, merged}) {
        int magenta = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const Rgb p = At(image, x, y);
                magenta += p.r > 200 && p.b > 200 && p.g < 60;
            }
        }
        EXPECT_EQ(magenta, 0);
    }
}

TEST_F(Rendering, MovedPartIsDrawnWhereItNowIs) {
    AddAreaLights();
    std::vector<Cube*> cubes;
    for (int i = 0; i < 3; ++i) {
        Cube* cube = top->Create<Cube>("cube" + std::to_string(i));
        cube->SetSize(1.5f, 1.5f, 1.5f);
        cube->SetPosition({static_cast<float>(i) * 3 - 3, 0, 0});
        Material& m = cube->EditMaterial();
        m.front.ambient = m.front.diffuse = Colour{1, 0, 0, 1};
        cubes.push_back(cube);
    }
    auto red = [](const Rgb& p) { return p.r > 40 && p.b < 5; };
    const QPoint old(159, 100), moved(159, 40);
    Render();
    ASSERT_TRUE(red(At(Render(), old.x(), old.y()))) << "the merged frame shows the cube";
    cubes[2]->SetPosition({3, 3, 0});
    // The first frame after a change, and the one after it that rebuilds the batch.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const QImage image = Render();
        EXPECT_TRUE(red(At(image, moved.x(), moved.y())));
        // Blue here means that no stale copy is left at the old place; a batch drawn with the old
        // position would still show red. The third round covers a frame drawn from the rebuilt
        // batch.
        EXPECT_EQ(At(image, old.x(), old.y()).b, 255);
        EXPECT_TRUE(red(At(image, 100, 100))) << "the cube that stayed";
    }
}

TEST_F(Rendering, SmallRoundBodyIsDrawnWithFewerTriangles) {
    Torus* torus = top->Create<Torus>("torus");
    torus->SetMajorRadius(3);
    torus->SetMinorRadius(1);
    const size_t full = torus->Mesh().TriangleCount();
    Render();
    EXPECT_EQ(renderer->LastTriangles(), static_cast<int64_t>(full)) << "seen large";
    camera->SetPosition({0, 0, 400});
    Render();
    // A body left out altogether would also pass the next check, so some triangles must remain. At
    // 400 units the torus is 40 times as far away as before, yet well within the depth of view of
    // 10000.
    EXPECT_GT(renderer->LastTriangles(), 0);
    EXPECT_LT(renderer->LastTriangles(), static_cast<int64_t>(full)) << "a few pixels across";
}

TEST(SceneViewPainting, PaintsOnlyAfterAChange) {
    GlTestApp();
    Scene scene;
    Node* centre = scene.Root().Create<Node>("CamCentr1");
    Camera* camera = scene.Root().Create<Camera>("GLCamera1");
    camera->SetPosition({15, 20, 10});
    camera->SetTarget(centre);
    Cube* cube = scene.Root().Create<Cube>("cube");
    SceneView view;
    view.resize(160, 120);
    view.SetScene(&scene);
    view.SetCamera(camera);
    view.show();
    auto runFor = [](int ms) {
        QElapsedTimer timer;
        timer.start();
        // No event loop runs in this test, so painting depends on these calls. processEvents
        // returns when nothing is pending, hence the loop until the time is up.
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    };
    // The pause lets the events of showing the view settle before the frame count is taken as the
    // baseline; a late repaint would count against the unchanged scene.
    runFor(500);
    ASSERT_TRUE(view.GlError().isEmpty()) << view.GlError().toStdString();
    ASSERT_GT(view.FrameCount(), 0u) << "the first show paints";
    const uint64_t shown = view.FrameCount();
    runFor(1000);
    EXPECT_EQ(view.FrameCount(), shown) << "an unchanged scene costs no frames";
    cube->SetPosition({1, 0, 0});
    runFor(300);
    EXPECT_GT(view.FrameCount(), shown);
    const uint64_t moved = view.FrameCount();
    runFor(500);
    EXPECT_EQ(view.FrameCount(), moved);
    view.SetScene(nullptr);
}

// A view that draws only what changed shows exactly what a fresh view draws
// whole: merged alike cubes, blended bodies drawn farthest first and lines.
TEST(SceneViewPainting, PartialFramesMatchWholeOnes) {
    GlTestApp();
    const QSize size(320, 240);
    AreaScene area{{4, 6, 30}, size.width()};
    for (QVector3D at : {QVector3D(-50, -50, -50), QVector3D(500, 500, 500)}) {
        area.scene.Root().Create<LightSource>("")->SetPosition(at);
    }
    std::vector<Cube*> cubes;
    for (int i = 0; i < 4; ++i) {
        Cube* cube = area.top->Create<Cube>("cube" + std::to_string(i));
        cube->SetPosition({-7.5f + 5.0f * static_cast<float>(i), -4, 0});
        cube->SetSize(2, 2, 2);
        cubes.push_back(cube);
    }
    DummyCube* glass = area.top->Create<DummyCube>("glass");
    // The result of blending depends on the order of drawing. The spheres' centres are about 2.7
    // apart with radius 2, so they overlap and the order shows in the pixels.
    glass->SetChildDrawOrder(ChildOrder::FarthestFirst);
    std::vector<Sphere*> spheres;
    for (int i = 0; i < 2; ++i) {
        Sphere* sphere = glass->Create<Sphere>("sphere" + std::to_string(i));
        sphere->SetPosition({-1.0f + 2.5f * static_cast<float>(i), 3, static_cast<float>(i)});
        sphere->SetRadius(2);
        Material& m = sphere->EditMaterial();
        m.front.diffuse = i == 0 ? Colour{1, 0, 0, 0.5f} : Colour{0, 1, 0, 0.5f};
        m.blending = BlendMode::Transparency;
        spheres.push_back(sphere);
    }
    Lines* lines = area.top->Create<Lines>("lines");
    lines->SetNodes({{-9, 7, 0}, {-4, 8, 0}});
    lines->SetLineWidth(3);

    SceneView view;
    view.resize(size);
    view.SetScene(&area.scene);
    view.SetCamera(area.camera);
    // The first frame has nothing to build on and covers the whole view, 320 x 240 = 76800 pixels.
    // The partial frames below start from it.
    view.GrabFrame();
    ASSERT_TRUE(view.GlError().isEmpty()) << view.GlError().toStdString();
    const int64_t whole = int64_t{size.width()} * size.height();
    ASSERT_EQ(view.LastFramePixels(), whole);

    // The changes add up: each one after the first starts from the scene the one before left,
    // which `view` has already drawn.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a merged cube moves",
         [&] {
             // Both the old and the new place have to be redrawn, or the cube would show twice.
             cubes[1]->SetPosition({-2.5f, -3, 1});
         }},
        {"a cube turns red",
         [&] {
             cubes[3]->EditMaterial().front.diffuse = {1, 0, 0, 1};
         }},
        {"the far sphere moves behind the near one",
         [&] {
             // z goes from 0 to 2.5, past the other sphere's 1, so this sphere becomes the nearer
             // one and the farthest-first order of the two swaps.
             spheres[0]->SetPosition({1, 3, 2.5f});
         }},
        {"a sphere is hidden", [&] { spheres[1]->SetVisible(false); }},
        {"the lines turn", [&] { lines->SetRollAngle(20); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        const QImage partial = view.GrabFrame();
        EXPECT_GT(view.LastFramePixels(), 0);
        EXPECT_LT(view.LastFramePixels(), whole / 2) << "only the changed part is drawn";
        // A view without an earlier frame has to draw everything, which makes it the reference;
        // the ASSERT below stops the test if it did not. The pictures must then match exactly,
        // with no tolerance.
        SceneView fresh;
        fresh.resize(size);
        fresh.SetScene(&area.scene);
        fresh.SetCamera(area.camera);
        const QImage reference = fresh.GrabFrame();
        ASSERT_EQ(fresh.LastFramePixels(), whole);
        EXPECT_TRUE(partial == reference);
    }
    const uint64_t frames = view.FrameCount();
    view.GrabFrame();
    EXPECT_EQ(view.FrameCount(), frames) << "nothing changed, nothing drawn";
}

}  // namespace
}  // namespace tesmo::scene3d
