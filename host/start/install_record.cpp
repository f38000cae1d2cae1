/*
 * Tells a first start or a fresh install from a later start by two signals, a stored path and a
 * marker file, and rewrites the path when either one asks for it. CheckInstall runs the other
 * three functions in their required order.
 */
#include "host/start/install_record.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace tesmo {

bool InstallPathMissing(RegistryStore& store) {
    std::unique_ptr<RegistryKeyView> key = store.OpenKey(kRegistryKeyPath, false);
    if (!key) {
        return true;
    }
    const std::optional<std::string> path = key->ReadString(kInstallPathValue);
    return !path || path->empty();
}

bool RecordInstallPath(RegistryStore& store, const std::string& programDir) {
    std::unique_ptr<RegistryKeyView> key = store.OpenKey(kRegistryKeyPath, true);
    return key && key->WriteString(kInstallPathValue, programDir);
}

bool TakeFreshInstallMarker(const std::string& programDir) {
    const std::string marker = programDir + kFreshInstallMarker;
    struct stat st {};
    // lstat does not follow links, so a marker that is a dangling symbolic link still counts as
    // found.
    if (::lstat(marker.c_str(), &st) != 0) {
        return false;
    }
    // Found is what counts; a marker that cannot be deleted still marks this start.
    ::unlink(marker.c_str());
    return true;
}

StartFlags CheckInstall(RegistryStore& store, const std::string& programDir) {
    StartFlags flags;
    flags.FreshInstall = TakeFreshInstallMarker(programDir);
    // Tested before the write below, which would otherwise fill in the very value that is being
    // looked for.
    flags.FirstStart = InstallPathMissing(store);
    if (flags.FirstStart || flags.FreshInstall) {
        RecordInstallPath(store, programDir);
    }
    return flags;
}

}  // namespace tesmo
