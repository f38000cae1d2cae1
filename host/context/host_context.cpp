/*
 * Answers lookups with fallbacks: nullptr while no scene lookup is installed, programDir while
 * Programs is empty.
 */
#include "host/context/host_context.h"

namespace tesmo {

scene3d::Node* HostContext::AreaSceneTop(int areaIndex) const {
    return areaScenes ? areaScenes(areaIndex) : nullptr;
}

platform::ProgramFolders HostContext::Folders() const {
    return folders.Programs.empty() ? platform::PortableFolders(programDir) : folders;
}

}  // namespace tesmo
