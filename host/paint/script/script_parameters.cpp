/*
 * Splits a parameter list into name and value pairs and writes the values into script lines. Pairs
 * are applied in list order to the same line, so a later pair also matches text that an earlier
 * value brought in.
 */
#include "host/paint/script/script_parameters.h"

#include "shared/text/text_helpers.h"

namespace tesmo::paint {

namespace {

// Bounds for the restart-from-the-start replacement: whatever a line grows into past
// these is far over the line length limit and gets dropped by the reader anyway.
constexpr std::size_t kMaxReplacementsPerEntry = 10000;
constexpr std::size_t kMaxSubstitutedLength = 65536;

// Copies gaps and values into a new string, so inserted values are not searched again. The name
// must not be empty, or from would not advance.
std::string ReplaceEachOnce(std::string_view line, const ScriptParameter& p) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = line.find(p.name); at != std::string_view::npos;
         at = line.find(p.name, from)) {
        out.append(line.substr(from, at - from));
        out.append(p.value);
        from = at + p.name.size();
    }
    out.append(line.substr(from));
    return out;
}

}  // namespace

std::vector<ScriptParameter> ParseScriptParameters(std::string_view text) {
    std::vector<ScriptParameter> out;
    std::vector<std::string> entries = SplitText(text, ";");
    if (entries.size() > kMaxScriptParameters) {
        entries.resize(kMaxScriptParameters);
    }
    for (const std::string& entry : entries) {
        const std::size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) {
            continue;
        }
        // For "a=b=c" the name is "a" and the value is "b=c".
        out.push_back({entry.substr(0, eq), entry.substr(eq + 1)});
    }
    return out;
}

std::string SubstituteParameters(std::string line, const std::vector<ScriptParameter>& parameters) {
    for (const ScriptParameter& p : parameters) {
        if (p.value.find(p.name) != std::string::npos) {
            line = ReplaceEachOnce(line, p);
            continue;
        }
        // Searching from the start also finds names that a replacement has just formed: with "ab"
        // replaced by nothing, "aabb" becomes "ab" and then empty.
        std::size_t done = 0;
        for (std::size_t at = line.find(p.name); at != std::string::npos; at = line.find(p.name)) {
            line.replace(at, p.name.size(), p.value);
            if (++done >= kMaxReplacementsPerEntry || line.size() > kMaxSubstitutedLength) {
                break;
            }
        }
    }
    return line;
}

}  // namespace tesmo::paint
