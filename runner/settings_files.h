#pragma once
// Reading and writing the things' settings files: a value per line, each line
// ended by CR LF, no sections.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/thing_kind.h"

namespace tesmo::runner {

// The file a thing keeps its settings in: runnerDir (with its trailing "/"),
// the kind's word, "_", the instance id and ".ini". Empty when the thing has
// no usable instance id.
std::string DefaultSettingsFile(const std::string& runnerDir, ThingKind kind,
                                const std::string& instanceId);

// The file's lines; nullopt when it does not exist, is no ordinary file or
// cannot be read.
std::optional<std::vector<std::string>> ReadSettingsFile(const std::string& path);

// Replaces the file with the lines; a failed write leaves the old file whole.
// False when the file could not be written.
bool WriteSettingsFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace tesmo::runner
