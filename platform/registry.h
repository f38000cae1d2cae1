#pragma once
// The current user's registry: keys holding named text values, kept in an INI
// file "$XDG_CONFIG_HOME/Tesmo Software/Tesmo.conf" with each key path as one
// section. Key paths are written as the system always wrote them
// ("\Software\Tesmo Software\Tesmo"); "\" and "/" both separate their parts.
// Value names keep their exact text, "%PATH%" or "CALC-T1" alike. Texts are
// UTF-8.

#include <optional>
#include <string>
#include <vector>

namespace tesmo::platform {

class RegistryKey {
public:
    // Opens the key at path. Without create, a key that has no values yet
    // does not exist and gives nullopt; with create it is opened anyway and
    // comes into being with its first value.
    static std::optional<RegistryKey> Open(const std::string& path, bool create);

    // The names of the key's values, sorted by their bytes (a stable order).
    std::vector<std::string> ValueNames() const;

    // The value's text; nullopt when there is no such value.
    std::optional<std::string> ReadString(const std::string& name) const;

    // Sets a text value; false when the file could not be written.
    bool WriteString(const std::string& name, const std::string& value);

    // Removes a value; false when the file could not be written.
    bool DeleteValue(const std::string& name);

private:
    explicit RegistryKey(std::string group) : group_(std::move(group)) {}
    std::string group_;
};

// The file that holds the registry for the current environment.
std::string RegistryFilePath();

}  // namespace tesmo::platform
