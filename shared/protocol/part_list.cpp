/*
 * Writes and reads the part list, in which a part's number is nothing but its position, so
 * building, parsing and lookup must all keep the order and count empty names too.
 */
#include "shared/protocol/part_list.h"

namespace tesmo::protocol {

std::string BuildPartList(std::span<const std::string> names, std::size_t maxLength) {
    std::string list = "|";
    for (const std::string& name : names) {
        // Entries are numbered by position, so the list stops at the first
        // entry that does not fit rather than skipping it.
        if (list.size() + name.size() + 1 > maxLength) {
            break;
        }
        list += name;
        list += '|';
    }
    return list;
}

std::vector<std::string> ParsePartList(std::string_view list) {
    std::vector<std::string> names;
    std::size_t open = list.find('|');
    // The second test ends the loop at a final bar, so "|" has no names while "||" has one empty
    // name.
    while (open != std::string_view::npos && open + 1 < list.size()) {
        const std::size_t close = list.find('|', open + 1);
        const std::size_t end = close == std::string_view::npos ? list.size() : close;
        names.emplace_back(list.substr(open + 1, end - open - 1));
        open = close;
    }
    return names;
}

std::int32_t PartNumberOf(std::string_view list, std::string_view name) {
    const std::vector<std::string> names = ParsePartList(list);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            // Numbers start at 1, which leaves 0 free to mean no match.
            return static_cast<std::int32_t>(i + 1);
        }
    }
    return 0;
}

}  // namespace tesmo::protocol
