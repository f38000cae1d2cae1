/*
 * Checks, compares and reports component names by plain ASCII rules, so results do not depend on
 * the process locale, as those of isalpha or tolower can. Bytes outside ASCII are neither letters
 * nor digits, and in a comparison they must match exactly.
 */
#include "scene3d/naming.h"

namespace tesmo::scene3d {

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool IsValidComponentName(std::string_view name) {
    if (name.empty()) {
        return true;
    }
    // The underscore passes IsLetter, so "_1" is valid, while "1a" fails here on its first
    // character.
    if (!IsLetter(name.front())) {
        return false;
    }
    for (char c : name) {
        if (!IsLetter(c) && !IsDigit(c)) {
            return false;
        }
    }
    return true;
}

bool SameComponentName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string InvalidNameMessage(std::string_view name) {
    return "''" + std::string(name) + "'' is not a valid component name";
}

std::string DuplicateNameMessage(std::string_view name) {
    return "A component named " + std::string(name) + " already exists";
}

}  // namespace tesmo::scene3d
