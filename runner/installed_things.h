#pragma once
// The installed-things list: the registry values from which the host builds
// its catalogue of objects. The runner puts its four standard things there
// when the list has neither the calculator nor the clock.

#include <string>

namespace tesmo::runner {

// The key that holds the host's install folder and the installed things.
inline constexpr const char* kInstallKeyPath = "\\Software\\Tesmo Software\\Tesmo";
// The value that holds the host's install folder.
inline constexpr const char* kInstallFolderValue = "%PATH%";
// The host's list of the things the user removed from the objects bar,
// "|"-separated ids (host/scene/catalogue/catalogue_edit.h).
inline constexpr const char* kRemovedThingsValue = "%REMOVED%";

// Writes the calculator, clock, calendar and computer entries, each naming
// runnerDir as its folder, unless a value of the key already mentions
// "CALC-T1" or "CLOCK-T1" (the removed list naming them counts, so the user
// can take both off). Entries on the removed list are never written. True
// when the list was found wanting, so that the host should read its
// catalogue again (also when writing failed).
bool EnsureInstalledThings(const std::string& runnerDir);

}  // namespace tesmo::runner
