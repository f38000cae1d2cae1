/*
 * Gives parts their textures, from picture files, drawing scripts, overlay texts, file cards or
 * the screen, and loads meshes. Most painted pictures go straight from memory into a part's
 * material. When a caller needs a file name instead, the picture is written to one BMP file that
 * the painter makes on first need, reuses and removes at its end. Work that fails leaves the
 * part's texture or mesh as it was. The other host code reaches all this through two sets of
 * callbacks, which point back at the painter.
 */
#include "host/protocol/texture_painting.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "host/context/host_context.h"
#include "host/paint/image/bmp_file.h"
#include "host/paint/image/pixel_format.h"
#include "host/paint/overlay/text_overlay.h"
#include "host/paint/script/drawing_script.h"
#include "host/paint/script/script_file.h"
#include "host/protocol/file_card.h"
#include "host/scene/table/object_records.h"
#include "platform/desktop.h"
#include "platform/runtime_dir.h"
#include "scene3d/free_form.h"
#include "scene3d/material.h"
#include "scene3d/node.h"
#include "scene3d/scene_error.h"
#include "shared/protocol/copy_data.h"
#include "shared/protocol/paint_script_request.h"
#include "shared/text/path_checks.h"
#include "shared/text/text_helpers.h"

namespace tesmo {

namespace {

QString ToQString(const std::string& text) {
    return QString::fromLocal8Bit(text.c_str());
}

// The sample picture "RANDOMIZE" stands for; every run draws anew.
paint::ScriptRunResult PaintRandomPicture(RandomSource& random) {
    return paint::RunDrawingScript(paint::RandomizeSampleScript(), "", QImage(),
                                   paint::RandomDrawFrom(random));
}

// The runtime folder's subfolder for painted pictures, ending in "/"; empty
// when it cannot be made. The runtime folder is the user's own (mode 0700),
// and so is this one.
std::string PaintedPicturesFolder() {
    const std::string runtime = platform::RuntimeDir();
    if (runtime.empty()) {
        return {};
    }
    const std::string folder = runtime + "/" + kPaintedPicturesFolder;
    // A folder left from an earlier run is fine, so EEXIST does not count as a failure.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    struct stat info {};
    // Something other than a folder may already have the name. lstat looks at the entry itself, so
    // a symbolic link is refused as well as a plain file.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return {};
    }
    return folder + "/";
}

// A new empty file with a name no other host has; empty when none can be made.
std::string MakePaintedPictureFile() {
    const std::string folder = PaintedPicturesFolder();
    if (folder.empty()) {
        return {};
    }
    // The picture is read back by name, as a BMP: the name must end in ".bmp".
    const std::string suffix = ".bmp";
    const std::string pattern = folder + "painted-XXXXXX" + suffix;
    // mkostemps writes the chosen letters over the six X's, so it needs a writable buffer with a
    // closing zero. It is told the suffix length, 4 for ".bmp", to find them.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    ::close(fd);
    // The file stays on disk, empty, after it is closed: its presence is what keeps the name
    // taken.
    return std::string(name.data());
}

}  // namespace

TexturePainter::TexturePainter(HostContext& host) : host_(host) {
    // Both sources are function members with defaults, so they can be replaced; an unset one is
    // tested for before use.
    wallpaperFile = [] { return platform::WallpaperFile(); };
    grabScreen = [] {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen != nullptr ? screen->grabWindow(0).toImage() : QImage();
    };
}

TexturePainter::~TexturePainter() {
    if (!paintedPicturePath_.empty()) {
        ::unlink(paintedPicturePath_.c_str());
    }
}

// Makes the file on first use. After a failure the path is still empty, so the next call tries
// again.
const std::string& TexturePainter::PaintedPicturePath() {
    if (paintedPicturePath_.empty()) {
        paintedPicturePath_ = MakePaintedPictureFile();
    }
    return paintedPicturePath_;
}

bool TexturePainter::WritePaintedPicture(const QImage& picture) {
    if (PaintedPicturePath().empty()) {
        return false;
    }
    if (paint::WriteBmp24(picture, ToQString(paintedPicturePath_))) {
        return true;
    }
    // The file or its folder went away (a cleaned runtime folder): one new file.
    ::unlink(paintedPicturePath_.c_str());
    // With the path cleared, PaintedPicturePath makes a new file. There is one retry; if that
    // write fails too, the result is false.
    paintedPicturePath_.clear();
    return !PaintedPicturePath().empty() &&
           paint::WriteBmp24(picture, ToQString(paintedPicturePath_));
}

std::string TexturePainter::ResolvePictureName(const std::string& name) {
    // An existing file wins over the special words, so a file that is really called "randomize"
    // can still be used.
    if (RegularFileExists(name)) {
        return name;
    }
    const std::string capitals = UpperCaseText(name);
    if (capitals == kWallpaperPictureName) {
        return wallpaperFile ? wallpaperFile() : std::string();
    }
    if (capitals == kRandomPictureName) {
        const paint::ScriptRunResult run = PaintRandomPicture(host_.random);
        // The same path comes back each time and its content is replaced by the next painted
        // picture, so a caller should read it before then.
        return run.Ok() && WritePaintedPicture(run.canvas) ? paintedPicturePath_ : std::string();
    }
    return {};
}

void TexturePainter::BindFile(PartRecord& part, const std::string& path) {
    scene3d::Node* node = part.SceneObject;
    if (node == nullptr || !RegularFileExists(path)) {
        return;
    }
    // Read before touching the material, so an unreadable picture changes nothing.
    scene3d::Material probe;
    // The probe takes the risk of the load: if it throws, the part's own material has not been
    // changed.
    try {
        probe.LoadTexture(ToQString(path));
    } catch (const scene3d::SceneError&) {
        return;
    }
    scene3d::Material& material = node->EditMaterial();
    material.SetTextureImage(probe.TextureImage());
    material.textureEnabled = true;
    material.textureMode = scene3d::TextureMode::Modulate;
}

void TexturePainter::BindPainted(PartRecord& part, const QImage& picture) {
    scene3d::Node* node = part.SceneObject;
    // A picture that gives no 24-bit image is dropped here, before the material is touched.
    const QImage texture = paint::Bmp24Image(picture);
    if (node == nullptr || texture.isNull()) {
        return;
    }
    scene3d::Material& material = node->EditMaterial();
    material.SetTextureImage(texture);
    material.textureEnabled = true;
    material.textureMode = scene3d::TextureMode::Modulate;
}

void TexturePainter::BindPicture(PartRecord& part, const std::string& name) {
    if (name.empty()) {
        if (part.SceneObject != nullptr) {
            // Only the switch is turned off; the image stays in the material, and binding another
            // picture turns it on again.
            part.SceneObject->EditMaterial().textureEnabled = false;
        }
        return;
    }
    // The random picture is bound from memory here. Going through ResolvePictureName would write
    // it to the shared file and replace the picture there.
    if (!RegularFileExists(name) && UpperCaseText(name) == kRandomPictureName) {
        const paint::ScriptRunResult run = PaintRandomPicture(host_.random);
        if (run.Ok()) {
            BindPainted(part, run.canvas);
        }
        return;
    }
    BindFile(part, ResolvePictureName(name));
}

void TexturePainter::PaintOverlay(PartRecord& part, const std::string& overlayText) {
    BindPainted(part, paint::RenderTextOverlay(paint::ParseOverlayText(overlayText)));
}

void TexturePainter::PaintFileIcon(PartRecord& part, const std::string& fileName) {
    // Any existing entry will do, not just a regular file, because folders have cards too.
    if (!QFileInfo::exists(ToQString(fileName))) {
        return;  // nothing to show: the part keeps its texture
    }
    BindPainted(part, PaintFileCard(fileName));
}

void TexturePainter::TakeScreenSnapshot(PartRecord& part) {
    if (part.SceneObject == nullptr || !grabScreen) {
        return;
    }
    // Grabbed only once the part is known to have a scene object, since copying a whole screen is
    // costly.
    const QImage screen = grabScreen();
    if (screen.isNull()) {
        return;
    }
    scene3d::Material& material = part.SceneObject->EditMaterial();
    material.SetTextureImage(screen);
    material.textureEnabled = true;
    material.textureMode = scene3d::TextureMode::Modulate;
}

void TexturePainter::LoadMesh(PartRecord& part, const std::string& fileName) {
    // Gives nullptr for a part without a scene object and for one that is not a free form, so a
    // mesh cannot land on a cube.
    auto* mesh = dynamic_cast<scene3d::FreeForm*>(part.SceneObject);
    if (mesh == nullptr || !RegularFileExists(fileName)) {
        return;
    }
    try {
        mesh->LoadFromFile(ToQString(fileName));
        // Reached only when the load did not throw.
        mesh->SetUseMeshMaterials(true);
    } catch (const scene3d::SceneError&) {
        // Not a mesh this host reads: the part keeps its mesh.
    }
}

void TexturePainter::PaintScriptText(PartRecord& part, const std::string& scriptText) {
    // The script starts with no parameters and a null image; what it paints is in the canvas of
    // the result.
    const paint::ScriptRunResult run =
        paint::RunDrawingScript(protocol::SplitCopyDataLines(scriptText), "", QImage(),
                                paint::RandomDrawFrom(host_.random));
    if (run.Ok()) {
        BindPainted(part, run.canvas);
    }
}

void TexturePainter::PaintScriptFile(PartRecord* part, const std::string& request) {
    const paint::ScriptRunResult run = paint::RunScriptFile(protocol::ParsePaintScriptText(request),
                                                            paint::RandomDrawFrom(host_.random));
    if (!run.Ok()) {
        return;
    }
    if (part != nullptr) {
        BindPainted(*part, run.canvas);
    } else {
        // Without a part the picture goes to the shared file, where a later request can pick it up
        // by its path.
        WritePaintedPicture(run.canvas);
    }
}

// The callbacks hold a bare pointer to this painter, so they must not be called after it is gone.
// hintChanged stays unset here, and setting a hint then just stores the text.
PartTextureWork TexturePainter::TextureWork() {
    PartTextureWork work;
    work.bindPicture = [this](PartRecord& p, const std::string& n) { BindPicture(p, n); };
    work.paintOverlay = [this](PartRecord& p, const std::string& t) { PaintOverlay(p, t); };
    work.paintFileIcon = [this](PartRecord& p, const std::string& f) { PaintFileIcon(p, f); };
    work.takeScreenSnapshot = [this](PartRecord& p) { TakeScreenSnapshot(p); };
    work.loadMesh = [this](PartRecord& p, const std::string& f) { LoadMesh(p, f); };
    return work;
}

// Bound to this painter in the same way as TextureWork. The part of paintScriptFile is a pointer
// because it may be null, while paintScriptText needs a real part.
ThingCommandPainting TexturePainter::Painting() {
    ThingCommandPainting painting;
    painting.paintScriptText = [this](PartRecord& p, const std::string& t) {
        PaintScriptText(p, t);
    };
    painting.paintScriptFile = [this](PartRecord* p, const std::string& r) {
        PaintScriptFile(p, r);
    };
    painting.resolvePictureName = [this](const std::string& n) { return ResolvePictureName(n); };
    return painting;
}

}  // namespace tesmo
