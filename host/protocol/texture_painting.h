#pragma once
// The painting side of the thing commands. Every painted texture goes through
// one scratch picture in the program folder and is loaded from it at once, so
// the file only ever holds the picture being bound.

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
// The scratch picture's file name.
inline constexpr const char* kScratchPictureName = "$$$bkv.bmp";

class TexturePainter {
public:
    explicit TexturePainter(HostContext& host);

    // The file a picture name stands for: an existing file stands for itself;
    // otherwise, compared in capitals, "DESKTOP WALLPAPER" is the desktop's
    // wallpaper, "RANDOMIZE" a freshly painted picture; anything else
    // (also "NONE") is no file ("").
    std::string ResolvePictureName(const std::string& name);

    // Binds a picture to the part: an empty name switches the texture off; a
    // name that resolves to an existing picture becomes the texture,
    // multiplied with the part's colour; anything else changes nothing.
    void BindPicture(PartRecord& part, const std::string& name);
    void PaintOverlay(PartRecord& part, const std::string& overlayText);
    void PaintFileIcon(PartRecord& part, const std::string& fileName);
    void TakeScreenSnapshot(PartRecord& part);
    void LoadMesh(PartRecord& part, const std::string& fileName);
    void PaintScriptText(PartRecord& part, const std::string& scriptText);
    // "script|background|parameters": painted into the scratch picture and,
    // when part is given, bound to it.
    void PaintScriptFile(PartRecord* part, const std::string& request);

    // The hooks the command handlers call.
    PartTextureWork TextureWork();
    ThingCommandPainting Painting();

    std::string ScratchPath() const;

    // Where the wallpaper comes from; the desktop's by default.
    std::function<std::string()> wallpaperFile;
    // A picture of the whole screen; the primary screen by default.
    std::function<QImage()> grabScreen;

private:
    // Loads an existing picture file as the part's texture.
    void BindFile(PartRecord& part, const std::string& path);

    HostContext& host_;
};

}  // namespace tesmo
