#include "platform/safe_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tesmo::platform {

namespace {

// Tries at most this many temporary names before giving up; each one taken
// means a file left by an earlier process with the same id.
constexpr int kTemporaryNameTries = 100;

bool WriteAll(int fd, std::string_view bytes, const WriteBytesFunction& writeBytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = writeBytes ? writeBytes(fd, bytes.data() + done, bytes.size() - done)
                                     : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file the new content must replace: a link is followed, so that the
// rename puts the file where the link leads instead of replacing the link.
// A link that leads nowhere yet names the file it would lead to.
std::string ReplacedFile(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    const ssize_t length = ::readlink(path.c_str(), resolved, sizeof resolved - 1);
    if (length <= 0) {
        return path;
    }
    const std::string target(resolved, static_cast<std::size_t>(length));
    if (target.front() == '/') {
        return target;
    }
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
}

// Creates the temporary file beside target, exclusively, so that an existing
// file is never written into. The mode 0666 lets the umask decide a new
// file's permissions, as for any file the user's programs create.
int CreateTemporary(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        tempPath = target + ".tmp-" + std::to_string(::getpid()) + "-" +
                   std::to_string(serial.fetch_add(1));
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing
// about the content already in place.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool ReplaceFileContent(const std::string& path, std::string_view bytes,
                        const WriteBytesFunction& writeBytes) {
    if (path.empty()) {
        return false;
    }
    const std::string target = ReplacedFile(path);
    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) {
        return false;
    }
    struct stat old {};
    bool ok = true;
    if (::stat(target.c_str(), &old) == 0) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, bytes, writeBytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncFolderOf(target);
    return true;
}

}  // namespace tesmo::platform
