/*
 * Answers system queries from one process-wide set of replaceable functions, falling back to a
 * built-in answer for each empty member. IsNtFamilyAboveFour goes through QuerySystemVersion, so a
 * replaced version query affects it too.
 */
#include "platform/system_info.h"

#include <grp.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace tesmo::platform {

namespace {

bool RealIsAdministrator() {
    if (geteuid() == 0) {
        return true;
    }
    const int count = getgroups(0, nullptr);
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(std::size_t(count), 0);
    // If this second call fails, got is -1 and the loop does not run, so the answer is false.
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) {
        // A group id without an entry in the group database gives null and is skipped.
        if (const group* entry = getgrgid(groups[std::size_t(i)])) {
            const std::string name = entry->gr_name;
            if (name == "sudo" || name == "wheel" || name == "admin") {
                return true;
            }
        }
    }
    return false;
}

SystemQueries& Installed() {
    static SystemQueries queries;
    return queries;
}

}  // namespace

SystemQueries SetSystemQueries(SystemQueries queries) {
    SystemQueries previous = std::move(Installed());
    // The whole set is replaced, so passing back the returned one restores the earlier state.
    Installed() = std::move(queries);
    return previous;
}

bool IsAdministrator() {
    const SystemQueries& queries = Installed();
    return queries.isAdministrator ? queries.isAdministrator() : RealIsAdministrator();
}

SystemVersion QuerySystemVersion() {
    const SystemQueries& queries = Installed();
    return queries.version ? queries.version() : SystemVersion{};
}

bool IsNtFamilyAboveFour() {
    const SystemVersion version = QuerySystemVersion();
    // Major version 4 is still false and 5 is true; the default version fails both tests.
    return version.ntFamily && version.major > 4;
}

}  // namespace tesmo::platform
