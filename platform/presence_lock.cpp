/*
 * Signals that a process is present through an flock on a file in the folder from RuntimeDir. The
 * lock counts, not the file's existence, since nothing here deletes the file afterwards. Acquire
 * opens and locks the file and hands the descriptor to a PresenceLock, whose destructor closes it,
 * while IsHeld probes the same path.
 */
#include "platform/presence_lock.h"

#include "platform/name_file.h"
#include "platform/runtime_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace tesmo::platform {

namespace {

std::string LockPath(const std::string& dir, std::string_view name) {
    return dir + "/" + EncodeNamePart(name) + ".lock";
}

}  // namespace

std::unique_ptr<PresenceLock> PresenceLock::Acquire(std::string_view name, std::string* error) {
    const std::string dir = RuntimeDir(error);
    if (dir.empty()) {
        return nullptr;
    }
    const std::string path = LockPath(dir, name);
    // Close-on-exec: a started program must not keep our lock alive.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error) {
            *error = "Cannot open the lock file " + path + ": " + std::strerror(errno);
        }
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (error) {
            *error = errno == EWOULDBLOCK ? std::string()
                                          : "Cannot lock " + path + ": " + std::strerror(errno);
        }
        // Closed after the error text is built, because close may change errno.
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<PresenceLock>(new PresenceLock(fd));
}

bool PresenceLock::IsHeld(std::string_view name) {
    const std::string dir = RuntimeDir();
    if (dir.empty()) {
        return false;
    }
    const int fd = open(LockPath(dir, name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    // A shared probe conflicts with the exclusive lock of Acquire but not with other probes. flock
    // ties a lock to the open file, so one held by this very process shows up too.
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);  // also drops the shared lock when we got it
    return held;
}

PresenceLock::~PresenceLock() {
    close(fd_);
}

}  // namespace tesmo::platform
