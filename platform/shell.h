#pragma once
// Handing a file, folder or address to the desktop to open with the user's
// chosen program.

#include <string>

namespace tesmo::platform {

// Opens path with xdg-open, or "gio open" when that is missing, started
// directly with the path as one argument (never through a shell). False when
// neither tool exists, the path is empty or the tool could not be started.
bool ShellOpen(const std::string& path);

}  // namespace tesmo::platform
