#pragma once
// The install record in the registry and the fresh-install marker file, which
// together decide whether this start is a first start.

#include <string>

#include "host/registry/registry_view.h"

namespace tesmo {

// Registry value holding the folder the host was started from.
inline constexpr const char* kInstallPathValue = "%PATH%";
// Marker file an installer leaves in the program folder.
inline constexpr const char* kFreshInstallMarker = "code.dat";

// True when the key cannot be opened (it is not created) or "%PATH%" is
// absent or empty.
bool InstallPathMissing(RegistryStore& store);

// Writes "%PATH%" = programDir, creating the key when needed; does nothing
// when the key cannot be opened. False when nothing was written.
bool RecordInstallPath(RegistryStore& store, const std::string& programDir);

// True when "code.dat" was in programDir; the file is deleted on sight.
bool TakeFreshInstallMarker(const std::string& programDir);

// How this start relates to earlier ones; set once at start.
struct StartFlags {
    // The install path was not recorded.
    bool FirstStart = false;
    // The fresh-install marker was found.
    bool FreshInstall = false;
};

// The start's first steps: consume the marker, test the record, and record the
// install path again on a first start or a fresh install.
StartFlags CheckInstall(RegistryStore& store, const std::string& programDir);

}  // namespace tesmo
