/*
 * Lists a folder's entries in a repeatable order and works out the angle, radius and hint text for
 * a card. The functions share no state: a caller numbers the sorted names from 1 and passes each
 * number with the total to IconTurnDegrees.
 */
#include "runner/things/desktop/desktop_ring.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

namespace tesmo::runner {

std::vector<std::string> DesktopEntries(const std::string& folder, int most) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    if (error) {
        return names;
    }
    for (; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (error) {
            break;
        }
        names.push_back(entry->path().filename().string());
    }
    // Directory iteration has no set order, so sorting must come before the cut for the same names
    // to be kept each time.
    std::sort(names.begin(), names.end());
    // A negative limit keeps every name.
    if (most >= 0 && names.size() > static_cast<std::size_t>(most)) {
        names.resize(static_cast<std::size_t>(most));
    }
    return names;
}

float IconTurnDegrees(int number, int count) {
    assert(count > 0 && number >= 1 && number <= count &&
           "IconTurnDegrees: expected a card number 1 to count");
    // Of 4 cards, number 1 turns 90 degrees and number 4 turns 360.
    return 360.0F / static_cast<float>(count) * static_cast<float>(number);
}

float IconRingRadius(bool far) {
    return far ? 2.0F : 1.0F;
}

std::string IconHintText(const std::string& entryName) {
    return std::filesystem::path(entryName).stem().string();
}

}  // namespace tesmo::runner
