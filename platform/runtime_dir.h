#pragma once
// The per-user runtime folder that holds the endpoint sockets, their name files
// and the presence locks.

#include <string>

namespace tesmo::platform {

// The runtime folder: $XDG_RUNTIME_DIR/tesmo when that variable holds an
// absolute path, else /tmp/tesmo-<effective uid>. It is created with mode 0700 when missing. An
// existing folder that is not a directory, belongs to another user or is open to group or others is
// refused: the answer is empty and *error (when given) says why in a sentence fit for the user. The
// path has no trailing "/".
std::string RuntimeDir(std::string* error = nullptr);

}  // namespace tesmo::platform
