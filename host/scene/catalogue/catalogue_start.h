#pragma once
// Starting an installed object's program: find the entry, enter its folder,
// check the program is there, and hand the command line to the program
// starter. Binding the object the started thing registers to the entry is the
// caller's next step; StartCatalogueEntry answers what it needs for that.

#include <functional>
#include <string>

#include "host/scene/catalogue/catalogue.h"
#include "platform/message_box.h"

namespace tesmo {

// Longest command line handed to the program starter.
inline constexpr std::size_t kMaxCommandLine = 255;

// What starting an entry needs from the rest of the host.
struct CatalogueStarter {
    // Folder of the runner, ending in "/"; used when an entry has no Dir.
    std::string programDir;
    // The folder an entry's data is read from, for the entry's folder (an
    // installed runner's models are in the data folder). Unset: the entry's
    // folder itself.
    std::function<std::string(const std::string& entryFolder)> dataFolderOf;
    // Makes the folder the process's current directory; unset: chdir.
    std::function<bool(const std::string& folder)> changeDirectory;
    // True when the path names an existing file; unset: a check on disk.
    std::function<bool(const std::string& path)> fileExists;
    // Shows a message; unset: the platform's message box.
    platform::MessageBoxHandler showMessage;
    // Clears the current area window's current entry and object name.
    std::function<void()> clearCurrentEntry;
    // Starts the program from a command line (program first, then its
    // parameters, Windows-style quoting) in the working folder and returns
    // once it is ready or has failed; false when it could not be started.
    // Unset: the platform starts it and this process keeps answering its
    // endpoints until startedThingReady says so, the program ends, or the
    // start-up wait is over.
    std::function<bool(const std::string& commandLine, const std::string& workingFolder)>
        startProgram;
    // With the platform's starter: true once the started thing is ready to be
    // bound (unset: wait for the program to end or the wait to run out).
    std::function<bool()> startedThingReady;
};

// How a start went.
enum class CatalogueStartOutcome {
    // No entry has this id; nothing happened.
    UnknownId,
    // The program file is missing; the user was told.
    ProgramMissing,
    // The starter could not start the program.
    StartFailed,
    // The program was started.
    Started,
};

// The outcome and what was worked out on the way.
struct CatalogueStart {
    CatalogueStartOutcome outcome = CatalogueStartOutcome::UnknownId;
    // Number of the entry started (0 when unknown).
    int entryNumber = 0;
    // Dir, or the program folder when Dir is empty; the program is found there.
    std::string workingFolder;
    // The folder the entry's data is read from: the current directory
    // afterwards, and the started program's.
    std::string dataFolder;
    // Run, with the working folder in front when it has no folder part.
    std::string programPath;
    // Program path, a blank and the entry's Parameters, cut to kMaxCommandLine characters.
    std::string commandLine;
};

// The program path as the first word of a Windows-style command line: quoted
// when it holds blanks or tabs, unchanged otherwise. The first word keeps every
// backslash and cannot carry a literal quote, so nothing is escaped.
std::string QuoteProgramPath(const std::string& path);

// Starts the program of the first entry whose Id is exactly id.
CatalogueStart StartCatalogueEntry(const Catalogue& catalogue, const std::string& id,
                                   const CatalogueStarter& starter);

}  // namespace tesmo
