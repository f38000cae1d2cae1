// Texture binding and painting as the commands ask for it: picture names,
// the scratch picture, overlays, scripts and what is left alone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <memory>
#include <string>

#include "host/context/host_context.h"
#include "host/paint/image/bmp_file.h"
#include "host/protocol/texture_painting.h"
#include "host/scene/table/object_table.h"
#include "scene3d/flat_shapes.h"
#include "scene3d/helpers.h"
#include "scene3d/material.h"
#include "scene3d/scene.h"
#include "tests/host_start/temp_folder.h"

namespace tesmo {
namespace {

// File icons need the widgets' style; the offscreen platform gives one.
class WidgetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[24] = "host_protocol_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

class TexturePaintingTest : public ::testing::Test {
protected:
    TexturePaintingTest() {
        host.programDir = folder.Path();
        node = scene.Root().Create<scene3d::Plane>("plane");
        part.SceneObject = node;
        painter = std::make_unique<TexturePainter>(host);
        painter->wallpaperFile = [this] { return wallpaper; };
    }

    // A one-colour 24-bit picture in the test folder.
    std::string Picture(const std::string& name, QColor colour) {
        QImage image(8, 8, QImage::Format_RGB888);
        image.fill(colour);
        const std::string path = folder.Path() + name;
        EXPECT_TRUE(paint::WriteBmp24(image, QString::fromStdString(path)));
        return path;
    }
    const scene3d::Material& Material() const { return node->GetMaterial(); }
    QColor Texel() const { return Material().TextureImage().pixelColor(0, 0); }

    testing::TempFolder folder;
    HostContext host;
    scene3d::Scene scene;
    scene3d::Plane* node = nullptr;
    PartRecord part;
    std::unique_ptr<TexturePainter> painter;
    std::string wallpaper;
};

TEST_F(TexturePaintingTest, PictureNamesResolveByTheirRules) {
    const std::string red = Picture("red.bmp", Qt::red);
    wallpaper = Picture("wall.bmp", Qt::blue);
    const struct {
        std::string name;
        std::string resolved;
    } cases[] = {
        {red, red},
        {"Desktop Wallpaper", wallpaper},
        {"desktop wallpaper", wallpaper},
        {"desktop wallpaper ", ""},
        {"None", ""},
        {"no such picture", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(painter->ResolvePictureName(c.name), c.resolved) << c.name;
    }
    EXPECT_EQ(painter->ResolvePictureName("RANDOMIZE"), painter->ScratchPath());
}

TEST_F(TexturePaintingTest, BindingAPictureTexturesThePartInModulateMode) {
    painter->BindPicture(part, Picture("red.bmp", Qt::red));
    EXPECT_TRUE(Material().textureEnabled);
    EXPECT_EQ(Material().textureMode, scene3d::TextureMode::Modulate);
    EXPECT_EQ(Texel(), QColor(Qt::red));

    painter->BindPicture(part, "None");
    painter->BindPicture(part, "missing.bmp");
    painter->BindPicture(part, folder.Write("broken.bmp", "not a picture"));
    EXPECT_TRUE(Material().textureEnabled) << "names that resolve to nothing change nothing";
    EXPECT_EQ(Texel(), QColor(Qt::red));

    painter->BindPicture(part, "");
    EXPECT_FALSE(Material().textureEnabled) << "an empty name switches the texture off";
}

TEST_F(TexturePaintingTest, RandomizeGivesANewPictureEachTime) {
    painter->BindPicture(part, "Randomize");
    ASSERT_TRUE(Material().textureEnabled);
    const QImage first = Material().TextureImage();
    painter->BindPicture(part, "randomize");
    EXPECT_NE(Material().TextureImage(), first);
    EXPECT_EQ(first.size(), QSize(250, 250));
}

TEST_F(TexturePaintingTest, OverlaysAndScriptsPaintThroughTheScratchPicture) {
    painter->PaintOverlay(part, "12:30|>x:64|y:32|bc:255|bt:z|fc:0");
    ASSERT_TRUE(Material().textureEnabled);
    EXPECT_EQ(Material().TextureImage().size(), QSize(64, 32));
    EXPECT_EQ(Material().TextureImage().pixelColor(63, 31), QColor(Qt::red))
        << "background 255 is red";

    painter->PaintScriptText(part, "size:10,20\r\nbcolor:0,255,0\r\nclear\r\n");
    EXPECT_EQ(Material().TextureImage().size(), QSize(10, 20));
    EXPECT_EQ(Texel(), QColor(Qt::green));

    const std::string script = folder.Write("blue.dat", "size:5,5\r\nbcolor:0,0,255\r\nclear\r\n");
    painter->PaintScriptFile(nullptr, script + "||");
    EXPECT_EQ(Material().TextureImage().size(), QSize(10, 20)) << "part 0 paints only";
    EXPECT_EQ(paint::ReadPicture(QString::fromStdString(painter->ScratchPath()),
                                 paint::PictureKind::Bmp)
                  .pixelColor(0, 0),
              QColor(Qt::blue));
    painter->PaintScriptFile(&part, script);
    EXPECT_EQ(Texel(), QColor(Qt::blue));
    painter->PaintScriptFile(&part, folder.Path() + "missing.dat||");
    EXPECT_EQ(Texel(), QColor(Qt::blue)) << "a missing script paints nothing";
}

TEST_F(TexturePaintingTest, FileIconsAndSnapshots) {
    painter->PaintFileIcon(part, folder.Path() + "missing.txt");
    EXPECT_FALSE(Material().textureEnabled) << "no file, no icon";
    painter->PaintFileIcon(part, folder.Write("notes.txt", "x"));
    ASSERT_TRUE(Material().textureEnabled);
    EXPECT_EQ(Material().TextureImage().size(), QSize(32, 32));

    QImage screen(40, 30, QImage::Format_RGB888);
    screen.fill(Qt::yellow);
    painter->grabScreen = [screen] { return screen; };
    painter->TakeScreenSnapshot(part);
    EXPECT_EQ(Material().TextureImage().size(), QSize(40, 30));
    EXPECT_EQ(Texel(), QColor(Qt::yellow));
}

}  // namespace
}  // namespace tesmo
