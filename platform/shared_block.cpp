#include "platform/shared_block.h"

#include "platform/endpoint_hub.h"
#include "platform/runtime_dir.h"
#include "platform/socket_util.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace tesmo::platform {

namespace {

std::uint8_t* MapBlock(int fd, std::size_t size) {
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return data == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(data);
}

void SetError(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
}

// Why an existing block of handle h must not be replaced; empty when it may.
// Handles are unique among live endpoints, so a block whose endpoint is this
// process's own, or whose endpoint socket is gone or dead, was left by a
// process that died. One whose endpoint lives belongs to that endpoint's
// process, and one of another user was never ours to remove.
std::string WhyNotReplace(const std::string& name, Handle h) {
    const int fd = shm_open(name.c_str(), O_RDONLY | O_CLOEXEC, 0);
    struct stat info {};
    const bool known = fd >= 0 && fstat(fd, &info) == 0;
    if (fd >= 0) {
        close(fd);
    }
    if (!known) {
        return std::strerror(errno);
    }
    if (info.st_uid != geteuid()) {
        return "it belongs to another user";
    }
    if (detail::TheHub().OwnsEndpoint(h)) {
        return {};
    }
    const std::string dir = RuntimeDir();
    const SocketProbe probe =
        dir.empty() ? SocketProbe::Unknown : ProbeUnix(dir + "/" + std::to_string(h) + ".sock");
    if (probe == SocketProbe::Dead || probe == SocketProbe::Missing) {
        return {};
    }
    return "its endpoint is alive";
}

}  // namespace

std::string SharedBlock::NameFor(Handle h) {
    return "/tesmo-" + std::to_string(geteuid()) + "-" + std::string(kSharedBlockPrefix) +
           std::to_string(h);
}

std::unique_ptr<SharedBlock> SharedBlock::Create(Handle h, std::string* error) {
    const std::string name = NameFor(h);
    int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        const std::string why = WhyNotReplace(name, h);
        if (!why.empty()) {
            SetError(error, "Cannot create shared memory " + name + ": " + why);
            return nullptr;
        }
        shm_unlink(name.c_str());
        fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0) {
        SetError(error, "Cannot create shared memory " + name + ": " + std::strerror(errno));
        return nullptr;
    }
    // The mode given to shm_open passes through the umask; a block is this
    // user's alone whatever the umask is.
    fchmod(fd, 0600);
    std::uint8_t* data = ftruncate(fd, off_t(kSharedBlockCreatedSize)) == 0
                             ? MapBlock(fd, kSharedBlockCreatedSize)
                             : nullptr;
    const int saved = errno;
    close(fd);
    if (!data) {
        shm_unlink(name.c_str());
        SetError(error, "Cannot map shared memory " + name + ": " + std::strerror(saved));
        return nullptr;
    }
    return std::unique_ptr<SharedBlock>(new SharedBlock(data, kSharedBlockCreatedSize, name));
}

std::unique_ptr<SharedBlock> SharedBlock::Open(Handle h, std::string* error) {
    const std::string name = NameFor(h);
    const int fd = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) {
        SetError(error, "Cannot open shared memory " + name + ": " + std::strerror(errno));
        return nullptr;
    }
    struct stat info {};
    std::string problem;
    if (fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
    } else if (info.st_uid != geteuid()) {
        problem = "it belongs to another user";
    } else if (info.st_size < off_t(kSize)) {
        problem = "it is too small";
    }
    // A block of a program that does not know the turn word is mapped as
    // the data alone.
    const std::size_t size =
        info.st_size >= off_t(kSharedBlockCreatedSize) ? kSharedBlockCreatedSize : kSize;
    std::uint8_t* data = problem.empty() ? MapBlock(fd, size) : nullptr;
    if (problem.empty() && !data) {
        problem = std::strerror(errno);
    }
    close(fd);
    if (!data) {
        SetError(error, "Cannot use shared memory " + name + ": " + problem);
        return nullptr;
    }
    return std::unique_ptr<SharedBlock>(new SharedBlock(data, size, std::string()));
}

SharedBlock::~SharedBlock() {
    munmap(data_, mappedSize_);
    if (!unlinkName_.empty()) {
        shm_unlink(unlinkName_.c_str());
    }
}

}  // namespace tesmo::platform
