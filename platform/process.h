#pragma once
// Starting programs without a shell, and waiting for a started one while
// this process keeps answering its endpoints.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tesmo::platform {

// Starts the program named by the first argument of commandLine (split by
// SplitCommandLine) with the other arguments, in workingDir (empty: this
// process's current folder), detached from this process. A program name
// without "/" is looked up on PATH. Answers the started process's id, or
// nullopt with the reason in *error when it could not be started.
std::optional<std::int64_t> StartProgram(std::string_view commandLine,
                                         const std::string& workingDir,
                                         std::string* error = nullptr);

// Default time the start-up wait gives a program, in milliseconds. The wait
// itself is ServeWhileWaiting (platform/endpoint.h) with the started process's
// id: it keeps this process's endpoints answering while the program starts.
inline constexpr int kStartWaitMs = 10000;

// The folder part of an executable's path, with a trailing "/"; "./" for a bare name.
std::string FolderOfPath(std::string_view executablePath);

// Folder of the running executable, absolute, with a trailing "/", from
// /proc/self/exe; the current directory when that cannot be read.
std::string ExecutableDir();

}  // namespace tesmo::platform
