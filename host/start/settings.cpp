#include "host/start/settings.h"

namespace tesmo {

void SetStartDefaults(Settings& settings, const std::string& programDir) {
    settings.AddFileDir = programDir;
    settings.PicturesDir = programDir;
    settings.ModelDir = programDir;
    settings.DiskDir = programDir + "Disks/";
    settings.AllPanelsHidden = false;
    settings.HideCaption = false;
    settings.HideObjectsBar = false;
    settings.HideScrollBars = false;
}

std::string SkinDirFor(const std::string& programDir, const std::string& skinName) {
    return programDir + "skins/" + skinName + "/";
}

}  // namespace tesmo
