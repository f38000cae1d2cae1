#pragma once
// Where one Tesmo keeps its programs, the data it ships and the user's files.
//
// Two layouts, one program:
// - a portable program folder (the build's bin/ folder, or a copy of it):
//   tesmo, tesob, the shipped data and everything the user's runs write, in
//   one folder. The build marks it with the file "portable";
// - an installed Tesmo: tesmo in the programs folder (bin/), tesob in the
//   helper programs folder (libexec/tesmo/), the shipped data, read only, in
//   share/tesmo/, and everything of the user's in $XDG_CONFIG_HOME/tesmo/.
//
// A program decides which layout it runs in from its own folder alone, once,
// here; everything else asks these folders.

#include <string>

namespace tesmo::platform {

// The file the build writes next to tesmo and tesob; its presence makes the
// folder a portable one.
inline constexpr const char* kPortableMarkerName = "portable";

// The programs of one Tesmo.
enum class ProgramRole { Host, Runner };

// Every folder is absolute and ends in "/".
struct ProgramFolders {
    // Holds tesmo; the install record names this folder.
    std::string Programs;
    // Holds tesob; the standard catalogue entries name it in "dir:".
    std::string Runner;
    // The shipped models, drawing scripts and pictures, read only.
    std::string Data;
    // Everything the user's runs write: settings, views, skins, the things'
    // settings files and the objects menu's thumbnails.
    std::string User;
    // True when all four are one program folder.
    bool Portable = true;
};

// The layout of a portable program folder: everything in folder.
ProgramFolders PortableFolders(const std::string& folder);

// The layout a program of that role running from executableDir lives in.
// It is installed when executableDir holds no portable marker and the data
// folder lies where the install puts it, relative to that program; anything
// else is a portable folder. userConfigHome is the user's configuration
// folder ($XDG_CONFIG_HOME, or ~/.config); the user folder is "tesmo" in it.
ProgramFolders LocateProgramFolders(ProgramRole role, const std::string& executableDir,
                                    const std::string& userConfigHome);

// The user's configuration folder without a trailing "/": $XDG_CONFIG_HOME
// when it holds an absolute path, else $HOME/.config (the password entry's
// home when HOME is unset).
std::string UserConfigHome();

// LocateProgramFolders for the running program.
ProgramFolders RunningProgramFolders(ProgramRole role);

// Creates the user folder when it is missing (mode 0700 for folders it
// makes). False with the reason in *error when it cannot be made.
bool MakeUserFolder(const ProgramFolders& folders, std::string* error = nullptr);

// The folder whose data a catalogue entry of folder entryFolder reads (its
// models, tile picture, scripts): the data folder for the folder of this
// Tesmo's own runner, entryFolder itself otherwise.
std::string DataFolderOf(const ProgramFolders& folders, const std::string& entryFolder);

}  // namespace tesmo::platform
