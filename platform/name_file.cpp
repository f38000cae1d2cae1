#include "platform/name_file.h"

#include <fcntl.h>
#include <unistd.h>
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

bool WriteNameFile(const std::string& path, std::int32_t handle, std::string* error) {
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    const std::string text = std::to_string(handle);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool ok = fd >= 0;
    if (ok) {
        ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
        ok = (close(fd) == 0) && ok;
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
