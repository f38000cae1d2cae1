#pragma once

#include <string>
#include <string_view>

namespace tesmo::scene3d {

// Component naming rules shared by every node: a name is empty or an
// identifier (ASCII letters, digits and "_", not starting with a digit), and
// differs, ignoring ASCII case, from the names of all other nodes that have
// the same owner. Empty names take no part in the uniqueness rule.

// True when `name` is empty or an identifier.
bool IsValidComponentName(std::string_view name);

// Case-insensitive (ASCII) equality of two component names.
bool SameComponentName(std::string_view a, std::string_view b);

// "''<name>'' is not a valid component name"
std::string InvalidNameMessage(std::string_view name);

// "A component named <name> already exists"
std::string DuplicateNameMessage(std::string_view name);

}  // namespace tesmo::scene3d
