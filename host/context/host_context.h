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
#include "platform/program_folders.h"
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
    // Folder of the running tesmo, ending in "/"; the install record names it.
    std::string programDir;
    // Where the runner, the shipped data and the user's files are (see
    // platform/program_folders.h). Unset (no Programs folder): everything is
    // in programDir, a portable program folder.
    platform::ProgramFolders folders;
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

    // The folders in force: folders, or programDir for all of them.
    platform::ProgramFolders Folders() const;
    // Shorthands, each ending in "/".
    std::string RunnerDir() const { return Folders().Runner; }
    std::string DataDir() const { return Folders().Data; }
    std::string UserDir() const { return Folders().User; }
};

}  // namespace tesmo
