#include "host/scene/catalogue/catalogue_start.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tesmo {

namespace {

bool RegularFileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

std::string QuoteProgramPath(const std::string& path) {
    if (!path.empty() && path.find_first_of(" \t\"") == std::string::npos) {
        return path;
    }
    // Windows quoting: backslashes are literal unless they run into a quote,
    // where each is doubled and the quote itself is escaped.
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : path) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            out.append(backslashes * 2 + 1, '\\');
        } else {
            out.append(backslashes, '\\');
        }
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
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

    // Relative names in the models that follow resolve against this folder.
    result.workingFolder = entry->Dir.empty() ? starter.programDir : entry->Dir;
    // A folder that cannot be entered shows up below as a missing program or a
    // failed start, so the answer is not needed here.
    static_cast<void>(starter.changeDirectory ? starter.changeDirectory(result.workingFolder)
                                              : ::chdir(result.workingFolder.c_str()) == 0);

    result.programPath =
        entry->Run.find('/') == std::string::npos ? result.workingFolder + entry->Run : entry->Run;
    const bool exists = starter.fileExists ? starter.fileExists(result.programPath)
                                           : RegularFileExists(result.programPath);
    if (!exists) {
        result.outcome = CatalogueStartOutcome::ProgramMissing;
        if (starter.clearCurrentEntry) {
            starter.clearCurrentEntry();
        }
        if (starter.showMessage) {
            starter.showMessage("File not found " + result.programPath, "Error", MessageButtons::Ok,
                                MessageIcon::Error);
        }
        return result;
    }

    result.commandLine =
        (QuoteProgramPath(result.programPath) + " " + entry->ClPar).substr(0, kMaxCommandLine);
    const bool started =
        starter.startProgram && starter.startProgram(result.commandLine, result.workingFolder);
    result.outcome = started ? CatalogueStartOutcome::Started : CatalogueStartOutcome::StartFailed;
    return result;
}

}  // namespace tesmo
