/*
 * Derives folder settings from the user folder by plain concatenation, so userDir must already end
 * in "/": "/home/u/" gives "/home/u/Disks/" and, for skin "blue", "/home/u/skins/blue/".
 */
#include "host/start/settings.h"

namespace tesmo {

void SetStartDefaults(Settings& settings, const std::string& userDir) {
    settings.AddFileDir = userDir;
    settings.PicturesDir = userDir;
    settings.ModelDir = userDir;
    settings.DiskDir = userDir + "Disks/";
    settings.AllPanelsHidden = false;
    settings.HideCaption = false;
    settings.HideObjectsBar = false;
    settings.HideScrollBars = false;
}

std::string SkinDirFor(const std::string& userDir, const std::string& skinName) {
    return userDir + "skins/" + skinName + "/";
}

}  // namespace tesmo
