/*
 * Takes a texture picture from a file or from memory, numbers it, and converts it to the bytes
 * meant for the GPU. Each new picture draws a fresh serial, which TextureSerial combines with the
 * alpha rule.
 */
#include "scene3d/material.h"

#include <QImageReader>

#include <atomic>

#include "scene3d/scene_error.h"

namespace tesmo::scene3d {

namespace {
uint64_t NextTextureSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

void Material::LoadTexture(const QString& path) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        throw SceneError("Cannot read the picture " + path.toStdString() + ": " +
                         reader.errorString().toStdString());
    }
    SetTextureImage(image);
    textureEnabled = true;
}

void Material::SetTextureImage(const QImage& image) {
    texture_ = image;
    textureSerial_ = NextTextureSerial();
}

// Doubling leaves the lowest bit free for the rule: serial 7 gives 14 or 15, and serial 8 gives 16
// or 17, so keys of different pictures cannot meet.
uint64_t Material::TextureSerial() const {
    // The alpha rule changes what is uploaded, so it is part of the key.
    return textureSerial_ * 2 + (textureAlpha == TextureAlpha::TopLeftColourIsClear ? 1 : 0);
}

QImage Material::PreparedTexture() const {
    if (texture_.isNull()) {
        return {};
    }
    QImage image = texture_.convertToFormat(QImage::Format_RGBA8888);
    if (textureAlpha == TextureAlpha::TopLeftColourIsClear) {
        const QRgb key = image.pixel(0, 0) & 0x00FFFFFF;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<uchar*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                uchar* px = line + 4 * x;
                const QRgb rgb = qRgb(px[0], px[1], px[2]) & 0x00FFFFFF;
                // The picture's own alpha is overwritten in both cases; only the colour decides.
                px[3] = rgb == key ? 0 : 255;
            }
        }
    }
    return image;
}

}  // namespace tesmo::scene3d
