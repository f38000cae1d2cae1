#include "platform/runtime_dir.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tesmo::platform {

namespace {

std::string Fail(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
    return {};
}

}  // namespace

std::string RuntimeDir(std::string* error) {
    // A relative folder would depend on the working folder; it counts as
    // unset, as a relative XDG_CONFIG_HOME does. The effective user is the
    // one the kernel gives files and peers, so it names the fallback too.
    const char* base = std::getenv("XDG_RUNTIME_DIR");
    const std::string dir = (base && *base == '/') ? std::string(base) + "/tesmo"
                                                   : "/tmp/tesmo-" + std::to_string(geteuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        return Fail(error, "Cannot create the runtime folder " + dir + ": " + std::strerror(errno));
    }
    // lstat: a link planted in /tmp must not lead us into someone else's folder.
    struct stat info {};
    if (lstat(dir.c_str(), &info) != 0) {
        return Fail(error,
                    "Cannot examine the runtime folder " + dir + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode)) {
        return Fail(error, "The runtime folder " + dir + " is not a folder.");
    }
    if (info.st_uid != geteuid()) {
        return Fail(error, "The runtime folder " + dir + " belongs to another user.");
    }
    if ((info.st_mode & 077) != 0) {
        return Fail(error, "The runtime folder " + dir + " is open to other users.");
    }
    return dir;
}

}  // namespace tesmo::platform
