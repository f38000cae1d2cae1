#pragma once
// What the desktop knows about the user: the desktop folder, the wallpaper
// and the background colour.

#include <cstdint>
#include <string>

namespace tesmo::platform {

// The user's desktop folder (XDG "DESKTOP" directory), without a trailing "/".
std::string DesktopFolder();

// The wallpaper file as the running desktop reports it: GNOME and its kin
// (through gsettings, started directly), KDE Plasma and Xfce (their settings
// files), else a plain "~/.background" picture; empty when none is known.
std::string WallpaperFile();

// The desktop's plain background colour as 0x00BBGGRR: GNOME's primary
// background colour, else a calm blue.
inline constexpr std::uint32_t kDefaultDesktopColour = 0xA56E3A;
std::uint32_t DesktopBackgroundColour();

}  // namespace tesmo::platform
