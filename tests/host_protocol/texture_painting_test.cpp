// Texture binding and painting as the commands ask for it: picture names,
// the painted picture that must be a file, overlays, scripts, icons and what
// is left alone; painting needs no writable program folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QImageReader>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/context/host_context.h"
#include "host/paint/image/bmp_file.h"
#include "host/paint/overlay/text_overlay.h"
#include "host/paint/script/drawing_script.h"
#include "host/paint/script/script_file.h"
#include "host/protocol/file_card.h"
#include "host/protocol/texture_painting.h"
#include "host/scene/table/object_table.h"
#include "scene3d/flat_shapes.h"
#include "scene3d/helpers.h"
#include "scene3d/material.h"
#include "scene3d/scene.h"
#include "shared/protocol/copy_data.h"
#include "shared/protocol/paint_script_request.h"
#include "tests/host_start/temp_folder.h"

namespace tesmo {
namespace {

namespace fs = std::filesystem;

// Points XDG_RUNTIME_DIR at a private folder of the test for the life of the
// object, so painted picture files never meet the user's.
class RuntimeFolder {
public:
    RuntimeFolder() {
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // gave.
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old != nullptr) {
            old_ = old;
        }
        path_ = folder_.Path() + "runtime";
        fs::create_directory(path_);
        // The XDG rules want a runtime folder that only its user can enter.
        fs::permissions(path_, fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    // The body runs before folder_ is destroyed, so the variable stops pointing at the folder
    // before that is deleted. A variable that was not set before is unset again and not left
    // empty.
    ~RuntimeFolder() {
        if (old_) {
            ::setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    // Where the host's painted pictures go, ending in "/".
    std::string Pictures() const { return path_ + "/tesmo/" + kPaintedPicturesFolder + "/"; }

private:
    testing::TempFolder folder_;
    std::string path_;
    std::optional<std::string> old_;
};

// Every file and folder below path, as paths relative to it.
std::vector<std::string> Contents(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    // Errors come back as a code and not as an exception: a missing folder gives an empty list,
    // and an error on the way ends the walk with what was found so far.
    for (auto it = fs::recursive_directory_iterator(path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        names.push_back(fs::relative(it->path(), path).string());
    }
    // The iterator promises no order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

int DistinctColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

// A picture as the texture loader reads it from a file.
QImage ReadBack(const std::string& path) {
    return QImageReader(QString::fromStdString(path)).read();
}

// Paints onto one plane in a scene, for a host whose program folder is a temporary one. The tests
// call the painter and then read the result from the plane's material, which is where a bound
// texture ends up, or from the painted picture's file.
class TexturePaintingTest : public ::testing::Test {
protected:
    TexturePaintingTest() {
        host.programDir = folder.Path();
        node = scene.Root().Create<scene3d::Plane>("plane");
        part.SceneObject = node;
        painter = std::make_unique<TexturePainter>(host);
        // Reads the member at each call, so a test can set the wallpaper after the painter was
        // made; until then the answer is empty.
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

    // First of the members: the variable is set before the painter is made and restored only after
    // the painter is gone, so both its painting and its clean-up meet the private folder.
    RuntimeFolder runtime;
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
    // The wallpaper's name matches in upper or lower case but only as a whole: with a trailing
    // blank it no longer counts. Names that lead to no picture give an empty text and no error.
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
}

TEST_F(TexturePaintingTest, RandomizeResolvesToAPrivateFileOfThisHost) {
    const std::vector<std::string> programFiles = Contents(folder.Path());
    const std::string painted = painter->ResolvePictureName("RANDOMIZE");
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted, painter->PaintedPicturePath());
    EXPECT_EQ(fs::path(painted).parent_path().string() + "/", runtime.Pictures());
    EXPECT_EQ(fs::path(painted).extension(), ".bmp") << "background pictures are read by name";
    EXPECT_EQ(fs::status(runtime.Pictures()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(ReadBack(painted).size(), QSize(250, 250));
    EXPECT_EQ(Contents(folder.Path()), programFiles)
        << "nothing is painted into the program folder";

    // A second host in the same runtime folder paints into a file of its own.
    HostContext otherHost;
    otherHost.programDir = folder.Path();
    // Held by pointer so that it can be destroyed in mid-test while the first painter lives on.
    auto other = std::make_unique<TexturePainter>(otherHost);
    const std::string otherPainted = other->ResolvePictureName("Randomize");
    ASSERT_FALSE(otherPainted.empty());
    EXPECT_NE(otherPainted, painted);
    EXPECT_EQ(painter->ResolvePictureName("randomize"), painted) << "each host reuses its file";
    other.reset();
    EXPECT_FALSE(fs::exists(otherPainted)) << "a host removes its file when it goes";
    EXPECT_TRUE(fs::exists(painted));
}

TEST_F(TexturePaintingTest, BindingAPictureTexturesThePartInModulateMode) {
    painter->BindPicture(part, Picture("red.bmp", Qt::red));
    EXPECT_TRUE(Material().textureEnabled);
    EXPECT_EQ(Material().textureMode, scene3d::TextureMode::Modulate);
    EXPECT_EQ(Texel(), QColor(Qt::red));

    // The bind above left red on the part, so a wrong change by one of these three would show. The
    // first two names resolve to nothing, while broken.bmp exists but cannot be read as a picture.
    painter->BindPicture(part, "None");
    painter->BindPicture(part, "missing.bmp");
    painter->BindPicture(part, folder.Write("broken.bmp", "not a picture"));
    EXPECT_TRUE(Material().textureEnabled) << "names that resolve to nothing change nothing";
    EXPECT_EQ(Texel(), QColor(Qt::red));

    // ResolvePictureName gives an empty text for "None" and for "" alike, so the resolved name
    // alone cannot tell them apart: "None" keeps the old texture, "" turns it off.
    painter->BindPicture(part, "");
    EXPECT_FALSE(Material().textureEnabled) << "an empty name switches the texture off";
}

TEST_F(TexturePaintingTest, RandomizeGivesANewPictureEachTime) {
    painter->BindPicture(part, "Randomize");
    ASSERT_TRUE(Material().textureEnabled);
    // A copy, which keeps the first picture's pixels when the second bind replaces the texture.
    const QImage first = Material().TextureImage();
    painter->BindPicture(part, "randomize");
    EXPECT_NE(Material().TextureImage(), first);
    EXPECT_EQ(first.size(), QSize(250, 250));
}

TEST_F(TexturePaintingTest, OverlaysAndScriptsPaintIntoThePart) {
    // The text itself sets the size, x 64 by y 32, and the background 255, which is red because
    // red sits in the low byte. Pixel 63,31 is the last corner of that picture.
    painter->PaintOverlay(part, "12:30|>x:64|y:32|bc:255|bt:z|fc:0");
    ASSERT_TRUE(Material().textureEnabled);
    EXPECT_EQ(Material().TextureImage().size(), QSize(64, 32));
    EXPECT_EQ(Material().TextureImage().pixelColor(63, 31), QColor(Qt::red))
        << "background 255 is red";

    painter->PaintScriptText(part, "size:10,20\r\nbcolor:0,255,0\r\nclear\r\n");
    EXPECT_EQ(Material().TextureImage().size(), QSize(10, 20));
    EXPECT_EQ(Texel(), QColor(Qt::green));

    const std::string script = folder.Write("blue.dat", "size:5,5\r\nbcolor:0,0,255\r\nclear\r\n");
    // With no part the script still paints, into the file at PaintedPicturePath, and the part
    // keeps its 10 by 20 texture from the script before.
    painter->PaintScriptFile(nullptr, script + "||");
    EXPECT_EQ(Material().TextureImage().size(), QSize(10, 20)) << "part 0 paints only";
    EXPECT_EQ(ReadBack(painter->PaintedPicturePath()).pixelColor(0, 0), QColor(Qt::blue))
        << "its picture is kept where a thing that resolved a random picture finds it";
    painter->PaintScriptFile(&part, script);
    EXPECT_EQ(Texel(), QColor(Qt::blue));
    painter->PaintScriptFile(&part, folder.Path() + "missing.dat||");
    EXPECT_EQ(Texel(), QColor(Qt::blue)) << "a missing script paints nothing";
}

// The program folder of an installed host cannot be written. Painting must
// not depend on it, and must leave nothing there, with the pixels exactly as
// they were when every texture went through a BMP file read back by the
// texture loader.
TEST_F(TexturePaintingTest, PaintingNeedsNoWritableProgramFolder) {
    // Kept apart from the folder named place below, because the expected pictures are written here
    // and would otherwise change the listing that is compared.
    testing::TempFolder data;
    const std::string overlayText = "12:30|>x:64|y:32|fs:20|fa:c|bt:zf|bc:255|bd:65280|fc:16777215";
    const std::string scriptText =
        "size:40,30\r\nbcolor:0,128,255\r\nclear\r\n"
        "rect:2,2,38,28\r\nfcircle:20,15,8\r\n";
    // The script painted over this picture has no clear line, which would cover the background.
    // The ppr1 value in the request is what the script's if line asks about.
    QImage background(40, 30, QImage::Format_RGB888);
    background.fill(QColor(90, 20, 160));
    ASSERT_TRUE(paint::WriteBmp24(background, QString::fromStdString(data.Path() + "back.bmp")));
    const protocol::PaintScriptRequest request{
        data.Write("face.dat", "size:40,30\r\nif ppr1 rect:1,1,39,29\r\nfcircle:20,15,6\r\n"),
        data.Path() + "back.bmp", "ppr1=yes"};
    const std::string iconFile = data.Write("notes.txt", "x");

    // The texture as the old way gave it: a file written, then read back.
    const auto throughFile = [&data](const std::function<bool(const QString&)>& write) {
        // Each call overwrites the same file; the image returned already holds its pixels in
        // memory, so earlier results stay good. A failed write gives a null image.
        const std::string path = data.Path() + "expected.bmp";
        return write(QString::fromStdString(path)) ? ReadBack(path) : QImage();
    };
    const struct {
        const char* name;
        std::function<void(TexturePainter&, PartRecord&)> paint;
        // The expected texture; null: only the size is known (icons, random pictures).
        QImage expected;
        QSize size;
    } paintings[] = {
        {"Overlay", [&](TexturePainter& p, PartRecord& r) { p.PaintOverlay(r, overlayText); },
         throughFile(
             [&](const QString& out) { return paint::RenderTextOverlay(overlayText, out); }),
         QSize(64, 32)},
        {"ScriptText", [&](TexturePainter& p, PartRecord& r) { p.PaintScriptText(r, scriptText); },
         throughFile([&](const QString& out) {
             return paint::PaintDrawingScript(protocol::SplitCopyDataLines(scriptText), "",
                                              QImage(), out);
         }),
         QSize(40, 30)},
        {"ScriptFileOverABackground",
         [&](TexturePainter& p, PartRecord& r) {
             // Goes through the text form of the request, so the painter has to take it apart
             // again, while the expected picture is painted from the request itself.
             p.PaintScriptFile(&r, protocol::BuildPaintScriptText(request));
         },
         throughFile([&](const QString& out) { return paint::PaintScriptFile(request, out); }),
         QSize(40, 30)},
        {"FileIcon", [&](TexturePainter& p, PartRecord& r) { p.PaintFileIcon(r, iconFile); },
         QImage(), QSize(kFileCardSide, kFileCardSide)},
        {"RandomPicture", [](TexturePainter& p, PartRecord& r) { p.BindPicture(r, "Randomize"); },
         QImage(), QSize(250, 250)},
    };
    for (const auto& painting : paintings) {
        ASSERT_TRUE(painting.expected.isNull() || painting.expected.size() == painting.size)
            << painting.name;
    }

    // A folder without write permission stops everyone but root; a path that
    // runs through a plain file stops root too.
    testing::TempFolder place;
    ASSERT_TRUE(fs::create_directory(place.Path() + "locked"));
    // Written while the folder still allows it; the next step takes the write permission away.
    // Reading and entering stay allowed, so Contents can still list the folder.
    place.Write("locked/tesmo", "");
    fs::permissions(place.Path() + "locked", fs::perms(0555));
    // Writable again however the test ends, so the folder can be removed.
    struct Unlock {
        std::string folder;
        // The object is declared after place and so destroyed before it, which gives the
        // permission back in time for the folder's removal. A failure goes into ignored, because
        // an exception must not leave a destructor.
        ~Unlock() {
            std::error_code ignored;
            fs::permissions(folder, fs::perms::owner_all, ignored);
        }
    } const unlock{place.Path() + "locked"};
    place.Write("plain", "not a folder");
    // Taken once the set-up is complete, so a later difference comes from the painting.
    const std::vector<std::string> before = Contents(place.Path());
    for (const std::string& programDir : {place.Path() + "locked/", place.Path() + "plain/"}) {
        for (const auto& painting : paintings) {
            // A new host, painter and plane for each of the ten runs, five paintings in two
            // folders: a texture left by an earlier painting cannot pass for this one's result.
            HostContext lockedHost;
            lockedHost.programDir = programDir;
            TexturePainter locked(lockedHost);
            scene3d::Plane* plane = scene.Root().Create<scene3d::Plane>("");
            PartRecord lockedPart;
            lockedPart.SceneObject = plane;
            painting.paint(locked, lockedPart);

            const std::string name = std::string(painting.name) + " in " + programDir;
            const scene3d::Material& material = plane->GetMaterial();
            ASSERT_TRUE(material.textureEnabled) << name;
            EXPECT_EQ(material.textureMode, scene3d::TextureMode::Modulate) << name;
            const QImage& texture = material.TextureImage();
            EXPECT_EQ(texture.size(), painting.size) << name;
            if (!painting.expected.isNull()) {
                EXPECT_EQ(texture, painting.expected) << name << ": the same pixels and format";
            } else {
                // With no known picture to compare, the texture is checked against itself: written
                // as a 24-bit file and read back it must not change, which would fail if it held
                // transparency that such a file drops.
                EXPECT_EQ(throughFile(
                              [&](const QString& out) { return paint::WriteBmp24(texture, out); }),
                          texture)
                    << name << ": as a 24-bit picture file gives it";
                EXPECT_GT(DistinctColours(texture), 2) << name << ": something is painted";
            }
            // Compared after each painting, so that a failure names the one that left a file.
            EXPECT_EQ(Contents(place.Path()), before)
                << name << ": the program folder is untouched";
        }
    }
}

TEST_F(TexturePaintingTest, FileIconsAndSnapshots) {
    // Comes first, while the part has no texture yet; after a good icon the flag would be on
    // either way.
    painter->PaintFileIcon(part, folder.Path() + "missing.txt");
    EXPECT_FALSE(Material().textureEnabled) << "no file, no icon";
    painter->PaintFileIcon(part, folder.Write("notes.txt", "x"));
    ASSERT_TRUE(Material().textureEnabled);
    EXPECT_EQ(Material().TextureImage().size(), QSize(kFileCardSide, kFileCardSide));

    QImage screen(40, 30, QImage::Format_RGB888);
    screen.fill(Qt::yellow);
    // Replaces the screen grab with a known picture, so the result does not depend on what a real
    // screen shows. The lambda holds its own copy of the image.
    painter->grabScreen = [screen] { return screen; };
    painter->TakeScreenSnapshot(part);
    EXPECT_EQ(Material().TextureImage().size(), QSize(40, 30));
    EXPECT_EQ(Texel(), QColor(Qt::yellow));
}

}  // namespace
}  // namespace tesmo
