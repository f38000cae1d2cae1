#pragma once
// Reading and changing one property of a part, as things ask for it with
// GetPartProperty and SetPartProperty. Requests that name a part outside the
// object's list change nothing and write nothing back; codes that mean nothing
// for the part's kind are skipped the same way.

#include <functional>
#include <string>

#include "shared/protocol/exchange_block.h"

namespace tesmo {

struct ObjectRecord;
struct PartRecord;

// The texture work a property may need, which the painting side provides.
// Unset entries are skipped.
struct PartTextureWork {
    // Binds the picture with this name (a file, "Randomize", "Desktop
    // Wallpaper", "None") as the part's texture.
    std::function<void(PartRecord& part, const std::string& pictureName)> bindPicture;
    // Renders an overlay text into a picture and binds it.
    std::function<void(PartRecord& part, const std::string& overlayText)> paintOverlay;
    // Paints the icon and name of a file into a picture and binds it.
    std::function<void(PartRecord& part, const std::string& fileName)> paintFileIcon;
    // Makes a snapshot of the whole screen the part's texture.
    std::function<void(PartRecord& part)> takeScreenSnapshot;
    // Loads a mesh file into a freeform part.
    std::function<void(PartRecord& part, const std::string& fileName)> loadMesh;
    // The part's hint text changed: a hint shown for it right now follows.
    std::function<void(PartRecord& part)> hintChanged;
};

// GetPartProperty: writes the value of the request's property into the block
// (a float at 12, or a short text at 12 for the free texts).
void GetPartProperty(ObjectRecord& object, protocol::BlockSpan block);

// SetPartProperty: applies the value of the request in the block.
void SetPartProperty(ObjectRecord& object, protocol::BlockSpan block,
                     const PartTextureWork& textures);

}  // namespace tesmo
