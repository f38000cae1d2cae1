#include "host/start/program_dir.h"

#include <unistd.h>
#include <climits>
#include <optional>

namespace tesmo {

namespace {

std::optional<std::string>& Override() {
    static std::optional<std::string> folder;
    return folder;
}

std::string FindProgramDir() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        return FolderOfPath(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    if (::getcwd(buffer, sizeof buffer) != nullptr) {
        std::string cwd(buffer);
        return cwd.ends_with('/') ? cwd : cwd + "/";
    }
    return "./";
}

}  // namespace

std::string FolderOfPath(std::string_view executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    if (slash == std::string_view::npos) {
        return "./";
    }
    return std::string(executablePath.substr(0, slash + 1));
}

const std::string& ProgramDir() {
    if (!Override()) {
        Override() = FindProgramDir();
    }
    return *Override();
}

void SetProgramDir(std::string folder) {
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    Override() = std::move(folder);
}

}  // namespace tesmo
