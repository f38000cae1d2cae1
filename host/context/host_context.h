#pragma once
// Everything one running host works with: its object table, its settings, the
// catalogue of installed objects, the way to an area window's scene and its
// random source. The start-up code makes one and hands it to whatever needs
// it; nothing else in the host keeps state of its own, so two hosts (two tests)
// can live in one process side by side.

#include <functional>
#include <string>

#include "host/scene/catalogue/catalogue.h"
#include "host/scene/table/object_table.h"
#include "host/start/settings.h"
#include "shared/text/random_text.h"

namespace tesmo::scene3d {
class Node;
}

namespace tesmo {

// Finds the DummyCube1 of an area window's scene by AreaIndex; nullptr when
// that area has no scene. The area windows install it.
using AreaSceneLookup = std::function<scene3d::Node*(int areaIndex)>;

struct HostContext {
    // The loaded objects and the area numbering.
    ObjectTable objects;
    // Folder of the host's own files, ending in "/".
    std::string programDir;
    // The user's settings, read at start and written at close.
    Settings settings;
    // The installed objects.
    Catalogue catalogue;
    // Source of scene-name letters, load suffixes and other random picks.
    RandomSource random = FreshRandomSource();
    // The area windows' scenes; unset until the first area window exists.
    AreaSceneLookup areaScenes;

    // DummyCube1 of area areaIndex, or nullptr.
    scene3d::Node* AreaSceneTop(int areaIndex) const;
};

}  // namespace tesmo
