#pragma once
// Checks on file names that the text formats hand around.

#include <string>

namespace tesmo {

// True when path names an existing directory.
bool DirectoryExists(const std::string& path);
// True when path names an existing regular file.
bool RegularFileExists(const std::string& path);

}  // namespace tesmo
