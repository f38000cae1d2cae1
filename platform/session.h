#pragma once
// The desktop session's own shut-down prompt. The machine is never powered
// off from here: the session asks the user, as it does from its own menu.

#include <string>
#include <vector>

namespace tesmo::platform {

// The commands that open a shut-down prompt, in the order they are tried:
// GNOME, KDE, Xfce, LXQt.
const std::vector<std::string>& ShutdownPromptCommands();

// Starts the first of those whose program is on PATH; false when none is.
bool ShowSessionShutdownPrompt();

// True when an executable file of this name is in a folder of PATH.
bool ProgramOnPath(const std::string& name);

}  // namespace tesmo::platform
