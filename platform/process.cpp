/*
 * Starts programs detached through QProcess and works out the folder of the running executable.
 * StartProgram splits the command line and passes the arguments on as a list, with no shell to
 * interpret them again. ExecutableDir feeds the kernel's link to FolderOfPath and falls back to
 * the current folder.
 */
#include "platform/process.h"

#include "platform/command_line.h"

#include <unistd.h>
#include <climits>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tesmo::platform {

std::optional<std::int64_t> StartProgram(std::string_view commandLine,
                                         const std::string& workingDir, std::string* error) {
    const std::vector<std::string> args = SplitCommandLine(commandLine);
    if (args.empty() || args.front().empty()) {
        if (error) {
            *error = "The command line names no program.";
        }
        return std::nullopt;
    }
    QStringList arguments;
    // Argument 0 is the program itself, so the list starts at 1.
    for (std::size_t i = 1; i < args.size(); ++i) {
        arguments << QString::fromStdString(args[i]);
    }
    QProcess process;
    process.setProgram(QString::fromStdString(args.front()));
    process.setArguments(arguments);
    if (!workingDir.empty()) {
        process.setWorkingDirectory(QString::fromStdString(workingDir));
    }
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        if (error) {
            *error = "Cannot start " + args.front() +
                     (workingDir.empty() ? std::string() : " in " + workingDir) + ".";
        }
        return std::nullopt;
    }
    return std::int64_t(pid);
}

std::string FolderOfPath(std::string_view executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    if (slash == std::string_view::npos) {
        return "./";
    }
    // The slash is kept: "/usr/bin/tesmo" has its last one at position 8, so the first 9
    // characters, "/usr/bin/", are returned.
    return std::string(executablePath.substr(0, slash + 1));
}

std::string ExecutableDir() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        // readlink writes no terminating zero, so its result has to bound the text.
        return FolderOfPath(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    if (::getcwd(buffer, sizeof buffer) != nullptr) {
        std::string cwd(buffer);
        // The root folder is already "/" and must not become "//".
        return cwd.ends_with('/') ? cwd : cwd + "/";
    }
    return "./";
}

}  // namespace tesmo::platform
