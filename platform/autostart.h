#pragma once
// "Start with the desktop": the user's XDG autostart entry for Tesmo, which
// desktop sessions read at log-in to start the programs it names.

#include <string>

namespace tesmo::platform {

// $configHome/autostart/tesmo.desktop; configHome is the user's
// configuration folder (UserConfigHome()), without a trailing "/".
std::string AutostartEntryPath(const std::string& configHome);

// True while the entry exists.
bool AutostartEntryExists(const std::string& configHome);

// Writes the entry, starting program (an absolute path), making the autostart
// folder when needed. False with the reason in *error.
bool WriteAutostartEntry(const std::string& configHome, const std::string& program,
                         std::string* error = nullptr);

// Removes the entry; true when it is gone (also when there was none).
bool RemoveAutostartEntry(const std::string& configHome, std::string* error = nullptr);

// The path as one argument of a desktop entry's Exec key, escaped for the
// key's string value: quoted when it holds a blank or a character the Exec
// rules reserve, "%" doubled.
std::string DesktopExecArgument(const std::string& path);

}  // namespace tesmo::platform
