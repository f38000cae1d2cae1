#pragma once
// The desktop's own settings pages for the display, the mouse and the
// keyboard, opened as the desktop's settings tools open them.

#include <string>
#include <vector>

namespace tesmo::platform {

enum class SettingsApplet { Display, Mouse, Keyboard };

// The commands that open a settings page, in the order they are tried:
// GNOME, KDE Plasma 6 and 5, Xfce, LXQt.
const std::vector<std::string>& SettingsAppletCommands(SettingsApplet applet);

// Starts the first of those whose program is on PATH, directly (never through
// a shell), in the user's home folder. False when none is on PATH or it could
// not be started; nothing else happens then.
bool OpenSettingsApplet(SettingsApplet applet);

}  // namespace tesmo::platform
