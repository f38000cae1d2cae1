/*
 * Replaces a file's content as a whole: the bytes go to a temporary file beside the target, are
 * flushed to disk, and a rename then puts them in place. A failure up to and including the rename
 * removes the temporary file and leaves the old content alone.
 */
#include "host/start/safe_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <vector>

namespace tesmo {

namespace {

bool WriteAll(int fd, std::string_view bytes, const WriteBytesFunction& writeBytes) {
    std::size_t done = 0;
    // One write may take only part of the bytes, so done marks where the next one continues. A
    // result of 0 counts as failure, or the loop could spin without progress.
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
    // Sharing the target's folder keeps both names on one file system, which rename requires.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const std::string tempPath(name.data());

    // The new file keeps the old one's permissions; a new file gets the usual ones.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes, writeBytes) && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even when ok is
    // already false.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

}  // namespace tesmo
