#pragma once
// The part list the host sends with PartList: "|" followed, in part order, by
// each part's name and a "|" ("|disk|gl_hour|label|"); an object without parts
// gives "|". A part's number is its 1-based place in the list. Names are
// written as they are: a name holding "|" would shift the numbers of the parts
// after it for every reader, so models must not use that character.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/protocol/exchange_block.h"

namespace tesmo::protocol {

// Longest part list text: the block less its closing NUL.
inline constexpr std::size_t kPartListMax = kCTextMax;

// Builds the list from the names in part order. The result is limited to
// maxLength characters (by default what fits in the block with its NUL): when
// the whole list is longer, it ends with the "|" after the last entry that fits
// whole, and the later parts are left out. A limit below 1 still gives "|".
std::string BuildPartList(std::span<const std::string> names, std::size_t maxLength = kPartListMax);

// The names of a list in part order. Text before the first "|" belongs to no
// entry; a last entry without its closing "|" (a list cut short) still counts.
std::vector<std::string> ParsePartList(std::string_view list);

// The 1-based number of the first entry named exactly name; 0 when there is none.
std::int32_t PartNumberOf(std::string_view list, std::string_view name);

}  // namespace tesmo::protocol
