#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

#include "scene3d/colour.h"

namespace tesmo::scene3d {

// The colours of one side of a surface, lit the usual way: emission is added
// as is, ambient and diffuse answer the lights, specular gives highlights.
struct FaceColours {
    Colour ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Colour diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    Colour emission{0.0f, 0.0f, 0.0f, 1.0f};
    Colour specular{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;

    friend bool operator==(const FaceColours&, const FaceColours&) = default;
};

// How a texel combines with the lit material colour.
enum class TextureMode {
    Decal,     // texel colour over the lit colour by the texel's alpha
    Modulate,  // texel times the lit colour
    Replace,   // texel colour only, unlit
};

// How a surface's fragments combine with what is already drawn.
enum class BlendMode {
    Opaque,        // alpha ignored
    Transparency,  // source alpha over destination
    Additive,      // added to the destination by source alpha
};

// Where a texture's alpha comes from.
enum class TextureAlpha {
    FromImage,             // the picture's own alpha (opaque for BMP and JPEG)
    TopLeftColourIsClear,  // texels of the top-left pixel's colour are clear, the rest opaque
};

enum class TextureFilter { Linear, Nearest };

// Surface look of a node: front and back colours, an optional texture and the
// blending. Change it through Node::EditMaterial so that views repaint.
class Material {
public:
    FaceColours front;
    FaceColours back;
    BlendMode blending = BlendMode::Opaque;
    TextureMode textureMode = TextureMode::Decal;
    TextureAlpha textureAlpha = TextureAlpha::FromImage;
    TextureFilter minFilter = TextureFilter::Linear;
    TextureFilter magFilter = TextureFilter::Linear;
    bool textureEnabled = false;

    // Loads a BMP or JPEG (or any picture Qt reads) as the texture picture and
    // enables the texture. Throws SceneError when the file is not a readable picture.
    void LoadTexture(const QString& path);
    // Sets the texture picture from memory (a null image clears it).
    void SetTextureImage(const QImage& image);
    const QImage& TextureImage() const { return texture_; }
    bool HasTexture() const { return textureEnabled && !texture_.isNull(); }

    // The picture as it goes to the GPU: RGBA8888, top row first, with the
    // colour key applied when textureAlpha asks for it.
    QImage PreparedTexture() const;

    // Changes whenever the picture or its alpha rule changes; GPU copies are keyed by it.
    uint64_t TextureSerial() const;

private:
    QImage texture_;
    uint64_t textureSerial_ = 0;
};

}  // namespace tesmo::scene3d
