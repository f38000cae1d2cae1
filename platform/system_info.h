#pragma once
// The administrator and system-version queries behind the first-start rule.
// On Linux the system is never "NT family, major version above 4", so the rule
// never refuses a start; tests install fakes to exercise it.

#include <functional>

namespace tesmo::platform {

// The version the system reports, in the terms of the system the rule was
// written for.
struct SystemVersion {
    bool ntFamily = false;
    int major = 0;
};

struct SystemQueries {
    // True when the user may administer the machine.
    std::function<bool()> isAdministrator;
    // The running system's version.
    std::function<SystemVersion()> version;
};

// Installs queries (an empty member keeps the real one) and answers the
// previously installed set.
SystemQueries SetSystemQueries(SystemQueries queries);

// True for root and for members of the "sudo", "wheel" or "admin" group,
// unless a fake is installed.
bool IsAdministrator();

// On Linux: not NT family, major version 0, unless a fake is installed.
SystemVersion QuerySystemVersion();

// True when the system is of the NT family with a major version above 4.
bool IsNtFamilyAboveFour();

}  // namespace tesmo::platform
