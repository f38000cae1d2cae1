#pragma once
// Replacing a file so that a failed or interrupted write never leaves a
// half-written file where the old one was: the bytes go to a temporary file in
// the same folder, reach the disk, and only then take the old file's name.

#include <sys/types.h>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tesmo::platform {

// The low-level write used for the bytes; same contract as ::write. Tests pass
// one that fails part-way to show that the old file survives.
using WriteBytesFunction = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

// Writes bytes as the new content of path. True when the new content is in
// place; false leaves the old file (or its absence) as it was and no
// temporary file behind. A replaced file keeps its permission bits; a new one
// gets the usual ones (0666 less the umask). When path is a symbolic link,
// the file it leads to is replaced and the link stays.
bool ReplaceFileContent(const std::string& path, std::string_view bytes,
                        const WriteBytesFunction& writeBytes = {});

}  // namespace tesmo::platform
