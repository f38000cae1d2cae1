#include "platform/name_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tesmo::platform {

std::string EncodeNamePart(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '_' || byte == '.' ||
                           byte == '-';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string NameFilePath(const std::string& dir, std::string_view className,
                         std::string_view title) {
    return dir + "/" + EncodeNamePart(className) + "@" + EncodeNamePart(title) + ".name";
}

bool WriteNameFile(const std::string& path, std::int32_t handle, std::string* error,
                   NameFileIdentity* identity) {
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    const std::string text = std::to_string(handle);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool ok = fd >= 0;
    if (ok) {
        struct stat info {};
        ok = write(fd, text.data(), text.size()) == ssize_t(text.size()) && fstat(fd, &info) == 0;
        ok = (close(fd) == 0) && ok;
        // The rename below keeps the inode, so this is the identity at path.
        if (identity) {
            *identity = {info.st_dev, info.st_ino};
        }
    }
    if (ok) {
        ok = std::rename(temp.c_str(), path.c_str()) == 0;
    }
    if (!ok) {
        if (error) {
            *error = "Cannot write the name file " + path + ": " + std::strerror(errno);
        }
        unlink(temp.c_str());
    }
    return ok;
}

bool RemoveNameFileIf(const std::string& path, std::int32_t handle,
                      const NameFileIdentity* identity) {
    // Reading the file and then unlinking the path would race with a newer
    // endpoint renaming its file onto the path in between. A rename moves
    // exactly one file, so the file looked at is the file taken. The race
    // left: while a newer endpoint's file is out of place (between the two
    // renames) a lookup of that name misses it once.
    static std::atomic<unsigned> taken{0};
    const std::string aside =
        path + ".gone" + std::to_string(getpid()) + "-" + std::to_string(++taken);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        return false;
    }
    struct stat info {};
    const bool same =
        lstat(aside.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        (!identity || (info.st_dev == identity->device && info.st_ino == identity->inode)) &&
        ReadNameFile(aside) == std::optional<std::int32_t>(handle);
    // Put back what is not ours; link fails when a still newer file has
    // arrived meanwhile, and that one supersedes what was taken.
    if (!same) {
        (void)!link(aside.c_str(), path.c_str());
    }
    unlink(aside.c_str());
    return same;
}

std::optional<std::int32_t> ReadNameFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return std::nullopt;
    }
    char text[32];
    const ssize_t got = read(fd, text, sizeof text);
    close(fd);
    if (got <= 0 || got == ssize_t(sizeof text)) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    ssize_t i = 0;
    for (; i < got && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483647) {
            return std::nullopt;
        }
    }
    if (i == 0 || value == 0) {
        return std::nullopt;
    }
    for (; i < got; ++i) {
        if (text[i] != ' ' && text[i] != '\n' && text[i] != '\r' && text[i] != '\t') {
            return std::nullopt;
        }
    }
    return std::int32_t(value);
}

}  // namespace tesmo::platform
