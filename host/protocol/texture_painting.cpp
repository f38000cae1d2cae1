#include "host/protocol/texture_painting.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

#include <sys/stat.h>

#include "host/context/host_context.h"
#include "host/paint/image/bmp_file.h"
#include "host/paint/image/gaussian_blur.h"
#include "host/paint/image/pixel_format.h"
#include "host/paint/overlay/text_overlay.h"
#include "host/paint/script/drawing_script.h"
#include "host/paint/script/script_file.h"
#include "host/scene/table/object_records.h"
#include "platform/desktop.h"
#include "scene3d/free_form.h"
#include "scene3d/material.h"
#include "scene3d/node.h"
#include "scene3d/scene_error.h"
#include "shared/protocol/copy_data.h"
#include "shared/protocol/paint_script_request.h"
#include "shared/text/text_helpers.h"

namespace tesmo {

namespace {

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

QString ToQString(const std::string& text) {
    return QString::fromLocal8Bit(text.c_str());
}

// Side of the file icon painted for a FileIcon request.
constexpr int kFileIconSide = 32;

}  // namespace

TexturePainter::TexturePainter(HostContext& host) : host_(host) {
    wallpaperFile = [] { return platform::WallpaperFile(); };
    grabScreen = [] {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen != nullptr ? screen->grabWindow(0).toImage() : QImage();
    };
}

std::string TexturePainter::ScratchPath() const {
    return host_.programDir + kScratchPictureName;
}

std::string TexturePainter::ResolvePictureName(const std::string& name) {
    if (FileExists(name)) {
        return name;
    }
    const std::string capitals = UpperCaseText(name);
    if (capitals == kWallpaperPictureName) {
        return wallpaperFile ? wallpaperFile() : std::string();
    }
    if (capitals == kRandomPictureName) {
        const bool painted = paint::PaintDrawingScript(paint::RandomizeSampleScript(), "", QImage(),
                                                       ToQString(ScratchPath()),
                                                       paint::RandomDrawFrom(host_.random));
        return painted ? ScratchPath() : std::string();
    }
    return {};
}

void TexturePainter::BindFile(PartRecord& part, const std::string& path) {
    scene3d::Node* node = part.SceneObject;
    if (node == nullptr || !FileExists(path)) {
        return;
    }
    // Read before touching the material, so an unreadable picture changes nothing.
    scene3d::Material probe;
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

void TexturePainter::BindPicture(PartRecord& part, const std::string& name) {
    if (name.empty()) {
        if (part.SceneObject != nullptr) {
            part.SceneObject->EditMaterial().textureEnabled = false;
        }
        return;
    }
    BindFile(part, ResolvePictureName(name));
}

void TexturePainter::PaintOverlay(PartRecord& part, const std::string& overlayText) {
    if (paint::RenderTextOverlay(overlayText, ToQString(ScratchPath()))) {
        BindFile(part, ScratchPath());
    }
}

void TexturePainter::PaintFileIcon(PartRecord& part, const std::string& fileName) {
    if (!FileExists(fileName)) {
        return;  // nothing to show: the part keeps its texture
    }
    const QFileInfo info(ToQString(fileName));
    QIcon icon = QFileIconProvider().icon(info);
    if (icon.isNull() && QApplication::style() != nullptr) {
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    }
    QImage image(kFileIconSide, kFileIconSide, paint::kPaintFormat);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
    }
    paint::GaussianBlur(image, 1);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, image.width(), image.height()), Qt::AlignLeft | Qt::AlignTop,
                         info.fileName());
    }
    if (paint::WriteBmp24(image, ToQString(ScratchPath()))) {
        BindFile(part, ScratchPath());
    }
}

void TexturePainter::TakeScreenSnapshot(PartRecord& part) {
    if (part.SceneObject == nullptr || !grabScreen) {
        return;
    }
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
    auto* mesh = dynamic_cast<scene3d::FreeForm*>(part.SceneObject);
    if (mesh == nullptr || !FileExists(fileName)) {
        return;
    }
    try {
        mesh->LoadFromFile(ToQString(fileName));
        mesh->SetUseMeshMaterials(true);
    } catch (const scene3d::SceneError&) {
        // Not a mesh this host reads: the part keeps its mesh.
    }
}

void TexturePainter::PaintScriptText(PartRecord& part, const std::string& scriptText) {
    if (paint::PaintDrawingScript(protocol::SplitCopyDataLines(scriptText), "", QImage(),
                                  ToQString(ScratchPath()), paint::RandomDrawFrom(host_.random))) {
        BindFile(part, ScratchPath());
    }
}

void TexturePainter::PaintScriptFile(PartRecord* part, const std::string& request) {
    const protocol::PaintScriptRequest parsed = protocol::ParsePaintScriptText(request);
    if (!paint::PaintScriptFile(parsed, ToQString(ScratchPath()),
                                paint::RandomDrawFrom(host_.random))) {
        return;
    }
    if (part != nullptr) {
        BindFile(*part, ScratchPath());
    }
}

PartTextureWork TexturePainter::TextureWork() {
    PartTextureWork work;
    work.bindPicture = [this](PartRecord& p, const std::string& n) { BindPicture(p, n); };
    work.paintOverlay = [this](PartRecord& p, const std::string& t) { PaintOverlay(p, t); };
    work.paintFileIcon = [this](PartRecord& p, const std::string& f) { PaintFileIcon(p, f); };
    work.takeScreenSnapshot = [this](PartRecord& p) { TakeScreenSnapshot(p); };
    work.loadMesh = [this](PartRecord& p, const std::string& f) { LoadMesh(p, f); };
    return work;
}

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
