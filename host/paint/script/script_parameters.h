#pragma once
// Named values that a caller hands to a drawing script ("ppr1=no;ppr2=yes") and
// their textual substitution into each script line before it is read.

#include <string>
#include <string_view>
#include <vector>

namespace tesmo::paint {

// One "name=value" entry of a parameter list.
struct ScriptParameter {
    std::string name;
    std::string value;
};

// At most this many entries of a parameter list are looked at; the rest are dropped.
inline constexpr std::size_t kMaxScriptParameters = 50;

// `ScriptParameters`: the caller's "name=value;name=value" list, in order. An entry
// without "=" (or with an empty name, which would match everywhere) is left out; the
// value runs from the first "=" to the end of the entry.
std::vector<ScriptParameter> ParseScriptParameters(std::string_view text);

// Replaces the parameter names in one line by their values. For each entry in turn,
// the first occurrence is replaced and the search starts again from the beginning of
// the line. A value that contains its own name would never stop matching, so such an
// entry replaces each occurrence in the line once, left to right, instead.
std::string SubstituteParameters(std::string line, const std::vector<ScriptParameter>& parameters);

}  // namespace tesmo::paint
