#include "platform/process.h"

#include "platform/command_line.h"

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

}  // namespace tesmo::platform
