#include "host/scene/catalogue/catalogue_start.h"

#include "platform/endpoint.h"
#include "platform/process.h"
#include "shared/text/path_checks.h"

#include <unistd.h>
#include <optional>

namespace tesmo {

namespace {

// Starts the program and keeps this process's endpoints answering while it
// comes up, so the thing can register with the host meanwhile. A program that
// ends during the wait was still started.
bool StartWithPlatform(const std::string& commandLine, const std::string& workingFolder,
                       const std::function<bool()>& ready) {
    const std::optional<std::int64_t> pid = platform::StartProgram(commandLine, workingFolder);
    if (!pid) {
        return false;
    }
    platform::ServeWhileWaiting(
        ready ? ready : [] { return false; }, *pid, platform::kStartWaitMs);
    return true;
}

}  // namespace

std::string QuoteProgramPath(const std::string& path) {
    if (path.find_first_of(" \t") == std::string::npos) {
        return path;
    }
    return "\"" + path + "\"";
}

CatalogueStart StartCatalogueEntry(const Catalogue& catalogue, const std::string& id,
                                   const CatalogueStarter& starter) {
    CatalogueStart result;
    result.entryNumber = catalogue.FindById(id);
    const CatalogueEntry* entry = catalogue.EntryAt(result.entryNumber);
    if (entry == nullptr) {
        result.entryNumber = 0;
        return result;
    }

    result.workingFolder = entry->Dir.empty() ? starter.programDir : entry->Dir;
    // Relative names in the models that follow resolve against this folder.
    result.dataFolder =
        starter.dataFolderOf ? starter.dataFolderOf(result.workingFolder) : result.workingFolder;
    // A folder that cannot be entered shows up below as a missing program or a
    // failed start, so the answer is not needed here.
    static_cast<void>(starter.changeDirectory ? starter.changeDirectory(result.dataFolder)
                                              : ::chdir(result.dataFolder.c_str()) == 0);

    result.programPath =
        entry->Run.find('/') == std::string::npos ? result.workingFolder + entry->Run : entry->Run;
    const bool exists = starter.fileExists ? starter.fileExists(result.programPath)
                                           : RegularFileExists(result.programPath);
    if (!exists) {
        result.outcome = CatalogueStartOutcome::ProgramMissing;
        if (starter.clearCurrentEntry) {
            starter.clearCurrentEntry();
        }
        const std::string text = "File not found " + result.programPath;
        if (starter.showMessage) {
            starter.showMessage(text, "Error", platform::MessageBoxButtons::Ok,
                                platform::MessageBoxIcon::Error);
        } else {
            platform::ShowMessageBox(text, "Error", platform::MessageBoxButtons::Ok,
                                     platform::MessageBoxIcon::Error);
        }
        return result;
    }

    result.commandLine =
        (QuoteProgramPath(result.programPath) + " " + entry->Parameters).substr(0, kMaxCommandLine);
    const bool started =
        starter.startProgram
            ? starter.startProgram(result.commandLine, result.dataFolder)
            : StartWithPlatform(result.commandLine, result.dataFolder, starter.startedThingReady);
    result.outcome = started ? CatalogueStartOutcome::Started : CatalogueStartOutcome::StartFailed;
    return result;
}

}  // namespace tesmo
