#pragma once
// Presence markers: a process holds a named lock for as long as it lives, so
// that others can tell it is running. The kernel releases the lock when the
// process ends in any way, a crash included.

#include <memory>
#include <string>
#include <string_view>

namespace tesmo::platform {

class PresenceLock {
public:
    // Takes the lock "<name>.lock" in the runtime folder. nullptr when another
    // process holds it (*error stays empty) or the folder or file cannot be
    // used (*error says why).
    static std::unique_ptr<PresenceLock> Acquire(std::string_view name,
                                                 std::string* error = nullptr);

    // True when some process holds the lock of this name.
    static bool IsHeld(std::string_view name);

    // Releases the lock.
    ~PresenceLock();
    PresenceLock(const PresenceLock&) = delete;
    PresenceLock& operator=(const PresenceLock&) = delete;

private:
    explicit PresenceLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace tesmo::platform
