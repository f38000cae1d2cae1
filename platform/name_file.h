#pragma once
// Files in the runtime folder that are named after text chosen by programs
// (endpoint names, lock names), and the name files that map an endpoint's
// (class, title) to its handle.

#include <sys/types.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tesmo::platform {

// text with every byte outside A-Z a-z 0-9 _ . - written as %XX (upper-case
// hex), so that any text makes one harmless file name part.
std::string EncodeNamePart(std::string_view text);

// "<dir>/<class>@<title>.name" with both parts encoded.
std::string NameFilePath(const std::string& dir, std::string_view className,
                         std::string_view title);

// Which file a name file is, as the file system tells files apart.
struct NameFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

// Writes handle into path atomically (temporary file and rename). False, with
// the reason in *error, when that fails. *identity (when given) receives the
// identity of the file now at path.
bool WriteNameFile(const std::string& path, std::int32_t handle, std::string* error,
                   NameFileIdentity* identity = nullptr);

// Removes the name file at path when it holds handle and, when identity is
// given, is that very file; a file another endpoint has written there since
// is left as it is. True when a file was removed.
bool RemoveNameFileIf(const std::string& path, std::int32_t handle,
                      const NameFileIdentity* identity);

// The handle a name file holds; nullopt when the file is missing or does not
// hold a handle (1..2147483647 in decimal, optionally followed by blanks).
std::optional<std::int32_t> ReadNameFile(const std::string& path);

}  // namespace tesmo::platform
