/*
 * Reads the install key for the removed ids and for a sign of the calculator or clock, then opens
 * it again for writing and adds the entries that were not removed. A sign in one value's data ends
 * the work before anything is written.
 */
#include "runner/installed_things.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/registry.h"
#include "shared/text/text_helpers.h"

namespace tesmo::runner {

bool EnsureInstalledThings(const std::string& runnerDir) {
    std::vector<std::string> removed;
    // A key that cannot be opened leaves the removed list empty, so all four entries are tried
    // below.
    if (const auto key = platform::RegistryKey::Open(kInstallKeyPath, false)) {
        // What the user took off the objects bar stays off.
        if (const std::optional<std::string> ids = key->ReadString(kRemovedThingsValue)) {
            removed = SplitText(*ids, "|");
        }
        for (const std::string& name : key->ValueNames()) {
            const std::optional<std::string> data = key->ReadString(name);
            // The ids are searched for inside the data, so a value with another name still counts
            // when its text holds "id:CLOCK-T1".
            if (data && (data->find("CALC-T1") != std::string::npos ||
                         data->find("CLOCK-T1") != std::string::npos)) {
                return false;
            }
        }
    }
    // The entries as the catalogue reads them; the runner is "tesob" here.
    const std::array<std::pair<std::string, std::string>, 4> entries = {{
        {"CALC-T1",
         "name:Calculator|id:CALC-T1|run:tesob|clpar:calcT1.gkv|pic:calcT1.bmp|dir:" + runnerDir},
        {"CLOCK-T1", "name:Clock|id:CLOCK-T1|run:tesob|clpar:clockT1.gkv|pic:clockT1.bmp|dir:" +
                         runnerDir + "|"},
        {"CALEND-T1",
         "name:Calendar|id:CALEND-T1|run:tesob|clpar:calendT1.gkv|pic:calendT1.bmp|dir:" +
             runnerDir + "|"},
        {"COMPUTER-T1",
         "name:Computer|id:COMPUTER-T1|run:tesob|clpar:compT1.gkv|pic:compT1.bmp|dir:" + runnerDir},
    }};
    if (auto key = platform::RegistryKey::Open(kInstallKeyPath, true)) {
        for (const auto& [name, entry] : entries) {
            // Ids are compared whole: with only "CALEND-T1" removed, the other three entries are
            // still written.
            if (std::find(removed.begin(), removed.end(), name) != removed.end()) {
                continue;
            }
            key->WriteString(name, entry);
        }
    }
    return true;
}

}  // namespace tesmo::runner
