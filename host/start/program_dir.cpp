/*
 * Keeps one folder string for the whole process, looked up on the first request unless
 * SetProgramDir has filled it before.
 */
#include "host/start/program_dir.h"

#include <optional>

#include "platform/process.h"

namespace tesmo {

namespace {

std::optional<std::string>& Override() {
    static std::optional<std::string> folder;
    return folder;
}

}  // namespace

const std::string& ProgramDir() {
    if (!Override()) {
        Override() = platform::ExecutableDir();
    }
    return *Override();
}

void SetProgramDir(std::string folder) {
    // An empty folder becomes "/".
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    Override() = std::move(folder);
}

}  // namespace tesmo
