#pragma once
// The narrow view of the per-user registry that the install record and the
// catalogue need: open a key (optionally creating it), list its value names in
// their stored order, read, write and delete text values. The platform's store sits
// behind it in the program; tests use an in-memory one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tesmo {

// The key that holds the install record and the catalogue entries.
inline constexpr const char* kRegistryKeyPath = "\\Software\\Tesmo Software\\Tesmo";

// One open registry key.
class RegistryKeyView {
public:
    virtual ~RegistryKeyView() = default;
    // Names of the key's values in the order the store lists them.
    virtual std::vector<std::string> ValueNames() = 0;
    // The value's text; nullopt when it is absent or not a text.
    virtual std::optional<std::string> ReadString(const std::string& name) = 0;
    // Writes a text value; false when the store refused it.
    virtual bool WriteString(const std::string& name, const std::string& value) = 0;
    // Removes a value; false when the store refused it. Removing a value that
    // is not there succeeds.
    virtual bool DeleteValue(const std::string& name) = 0;
};

// Opens keys of the current user's registry.
class RegistryStore {
public:
    virtual ~RegistryStore() = default;
    // The key at path, created first when create is set; nullptr when it does
    // not exist (and was not to be created) or cannot be opened.
    virtual std::unique_ptr<RegistryKeyView> OpenKey(const std::string& path, bool create) = 0;
};

}  // namespace tesmo
