/*
 * Asks stat for the file type, following symbolic links; an empty path or any failed call counts
 * as false.
 */
#include "shared/text/path_checks.h"

#include <sys/stat.h>

namespace tesmo {

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RegularFileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace tesmo
