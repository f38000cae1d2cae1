#pragma once
// What the desktop knows about the user: the desktop folder and the wallpaper.

#include <string>

namespace tesmo::platform {

// The user's desktop folder (XDG "DESKTOP" directory), without a trailing "/".
std::string DesktopFolder();

// The wallpaper file as the running desktop reports it: GNOME and its kin
// (through gsettings, started directly), KDE Plasma and Xfce (their settings
// files), else a plain "~/.background" picture; empty when none is known.
std::string WallpaperFile();

}  // namespace tesmo::platform
