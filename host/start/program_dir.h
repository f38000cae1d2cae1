#pragma once
// The folder every host file is named relative to.

#include <string>
#include <string_view>

namespace tesmo {

// Folder of the running executable, absolute, with a trailing "/". Found once
// from /proc/self/exe (falls back to the current directory).
const std::string& ProgramDir();

// Replaces ProgramDir (tests and tools that run from another folder).
void SetProgramDir(std::string folder);

}  // namespace tesmo
