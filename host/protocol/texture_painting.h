#pragma once
// The painting side of the thing commands. Painted textures go from memory
// straight into the part's material, so painting needs no writable folder.
// Only where a painted picture must be a file (a name a thing sends back
// later) is it written, and then into the private runtime folder.

#include <QImage>

#include <functional>
#include <string>

#include "host/protocol/part_properties.h"
#include "host/protocol/thing_commands.h"

namespace tesmo {

struct HostContext;
struct PartRecord;

// Picture names that stand for something other than a file.
inline constexpr const char* kWallpaperPictureName = "DESKTOP WALLPAPER";
inline constexpr const char* kRandomPictureName = "RANDOMIZE";
inline constexpr const char* kNoPictureName = "NONE";
// The subfolder of the runtime folder that holds painted pictures that must
// be files.
inline constexpr const char* kPaintedPicturesFolder = "pictures";

class TexturePainter {
public:
    explicit TexturePainter(HostContext& host);
    // Removes the painted picture file, if one was made.
    ~TexturePainter();
    TexturePainter(const TexturePainter&) = delete;
    TexturePainter& operator=(const TexturePainter&) = delete;

    // The file a picture name stands for: an existing file stands for itself;
    // otherwise, compared in capitals, "DESKTOP WALLPAPER" is the desktop's
    // wallpaper, "RANDOMIZE" a freshly painted picture in PaintedPicturePath();
    // anything else (also "NONE") is no file ("").
    std::string ResolvePictureName(const std::string& name);

    // Binds a picture to the part: an empty name switches the texture off; a
    // name that resolves to an existing picture becomes the texture,
    // multiplied with the part's colour; anything else changes nothing.
    // "RANDOMIZE" is painted into the texture directly.
    void BindPicture(PartRecord& part, const std::string& name);
    void PaintOverlay(PartRecord& part, const std::string& overlayText);
    void PaintFileIcon(PartRecord& part, const std::string& fileName);
    void TakeScreenSnapshot(PartRecord& part);
    void LoadMesh(PartRecord& part, const std::string& fileName);
    void PaintScriptText(PartRecord& part, const std::string& scriptText);
    // "script|background|parameters": painted and bound to the part; without
    // a part the picture goes to PaintedPicturePath(), where a thing that
    // resolved "RANDOMIZE" finds it.
    void PaintScriptFile(PartRecord* part, const std::string& request);

    // The hooks the command handlers call.
    PartTextureWork TextureWork();
    ThingCommandPainting Painting();

    // This host's file for painted pictures that must be files: a name of
    // its own in the runtime folder's kPaintedPicturesFolder (mode 0700),
    // made on first use, so two hosts never share it. Empty when the runtime
    // folder cannot be used.
    const std::string& PaintedPicturePath();

    // Where the wallpaper comes from; the desktop's by default.
    std::function<std::string()> wallpaperFile;
    // A picture of the whole screen; the primary screen by default.
    std::function<QImage()> grabScreen;

private:
    // Loads an existing picture file as the part's texture.
    void BindFile(PartRecord& part, const std::string& path);
    // Makes a painted picture the part's texture; a null picture changes nothing.
    void BindPainted(PartRecord& part, const QImage& picture);
    // Writes a painted picture to PaintedPicturePath(); false when it cannot.
    bool WritePaintedPicture(const QImage& picture);

    HostContext& host_;
    std::string paintedPicturePath_;
};

}  // namespace tesmo
