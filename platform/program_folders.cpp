/*
 * Works out where the programs, the shipped data and the user's files lie, from the running
 * program's role and its own folder. RunningProgramFolders gathers the executable's folder and the
 * configuration folder and passes them to LocateProgramFolders, which picks the portable or the
 * installed layout. MakeUserFolder and DataFolderOf then work on the resulting ProgramFolders, and
 * MakeUserFolder is the one step that changes the disk.
 */
#include "platform/program_folders.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/process.h"

// The install's folders relative to each other, as the build configured the
// install (GNUInstallDirs); the build system defines them for this file.
#ifndef TESMO_HOST_TO_DATA
#error "TESMO_HOST_TO_DATA must name the data folder relative to the programs folder"
#endif

namespace tesmo::platform {

namespace {

constexpr const char* kHostToData = TESMO_HOST_TO_DATA;
constexpr const char* kHostToRunner = TESMO_HOST_TO_RUNNER;
constexpr const char* kRunnerToData = TESMO_RUNNER_TO_DATA;
constexpr const char* kRunnerToHost = TESMO_RUNNER_TO_HOST;

std::string WithSlash(std::string folder) {
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    return folder;
}

// base + relative, with "." and ".." taken out, ending in "/".
std::string Beside(const std::string& base, const char* relative) {
    // cleanPath drops a trailing slash, so WithSlash puts it back: "/usr/bin/" with "../share/x"
    // gives "/usr/share/x/".
    return WithSlash(
        QDir::cleanPath(QString::fromStdString(base) + "/" + QString::fromUtf8(relative))
            .toStdString());
}

bool SameFolder(const std::string& a, const std::string& b) {
    // Two empty names do not count as the same folder. The cleaned texts are compared, so a
    // trailing slash makes no difference, but a symbolic link to the folder counts as a different
    // one.
    return !a.empty() && !b.empty() &&
           QDir::cleanPath(QString::fromStdString(a)) == QDir::cleanPath(QString::fromStdString(b));
}

}  // namespace

ProgramFolders PortableFolders(const std::string& folder) {
    const std::string dir = WithSlash(folder);
    return {dir, dir, dir, dir, true};
}

ProgramFolders LocateProgramFolders(ProgramRole role, const std::string& executableDir,
                                    const std::string& userConfigHome) {
    const std::string own = WithSlash(executableDir);
    const bool host = role == ProgramRole::Host;
    const std::string data = Beside(own, host ? kHostToData : kRunnerToData);
    // The marker wins even when the data folder exists. Without a marker, a missing data folder
    // also means portable, so the installed layout is chosen only after its data folder was seen.
    if (QFileInfo::exists(QString::fromStdString(own + kPortableMarkerName)) ||
        !QFileInfo(QString::fromStdString(data)).isDir()) {
        return PortableFolders(own);
    }
    ProgramFolders folders;
    folders.Portable = false;
    folders.Programs = host ? own : Beside(own, kRunnerToHost);
    folders.Runner = host ? Beside(own, kHostToRunner) : own;
    folders.Data = data;
    folders.User = WithSlash(userConfigHome) + "tesmo/";
    return folders;
}

std::string UserConfigHome() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') {
        return configHome;
    }
    const char* home = std::getenv("HOME");
    // A relative HOME is treated like an unset one and leads to the password entry.
    std::string homeDir = home != nullptr && home[0] == '/' ? home : "";
    if (homeDir.empty()) {
        if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir) {
            homeDir = entry->pw_dir;
        }
    }
    return homeDir + "/.config";
}

ProgramFolders RunningProgramFolders(ProgramRole role) {
    return LocateProgramFolders(role, ExecutableDir(), UserConfigHome());
}

bool MakeUserFolder(const ProgramFolders& folders, std::string* error) {
    if (QFileInfo(QString::fromStdString(folders.User)).isDir()) {
        return true;
    }
    // Each missing level in turn, so every folder made is private.
    std::string path;
    // Starting at 1 skips the root slash. For "/home/a/.config/tesmo/" the passes try "/home",
    // "/home/a", "/home/a/.config" and "/home/a/.config/tesmo"; a last pass finds no further
    // slash, tries the full text and ends the loop.
    for (std::size_t from = 1; from <= folders.User.size(); ++from) {
        const std::size_t slash = folders.User.find('/', from);
        path = folders.User.substr(0, slash == std::string::npos ? folders.User.size() : slash);
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error != nullptr) {
                *error = "The folder " + path + " cannot be made: " + std::strerror(errno);
            }
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
        from = slash;
    }
    // mkdir reports EEXIST for a plain file of that name as well, so this look settles whether a
    // folder is there.
    return QFileInfo(QString::fromStdString(folders.User)).isDir();
}

std::string DataFolderOf(const ProgramFolders& folders, const std::string& entryFolder) {
    return SameFolder(entryFolder, folders.Runner) ? folders.Data : entryFolder;
}

}  // namespace tesmo::platform
