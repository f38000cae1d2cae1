/*
 * Finds the first "|" followed by the name and counts the bars up to it: "gl_hour" in
 * "|disk|gl_hour|label|" matches at offset 5 and gives 2.
 */
#include "runner/find_part.h"

#include <algorithm>
#include <string>

namespace tesmo::runner {

std::int32_t FindPart(std::string_view partList, std::string_view name) {
    const std::string entry = "|" + std::string(name);
    const std::size_t at = partList.find(entry);
    if (at == std::string_view::npos) {
        return 0;
    }
    return static_cast<std::int32_t>(
        std::count(partList.begin(), partList.begin() + static_cast<std::ptrdiff_t>(at) + 1, '|'));
}

}  // namespace tesmo::runner
