#pragma once
// Finding a model part's number by its name in the part list the host sends
// once a model is loaded ("|disk|gl_hour|label|").

#include <cstdint>
#include <string_view>

namespace tesmo::runner {

// The number of the part whose entry starts with name: the count of "|" up to
// and including the "|" of the first place where "|" and name follow each
// other. The match is a prefix match, so "din1" finds "din10" when that part
// comes first; the things' models rely on their names being found this way.
// 0 (no part, which the host ignores) when name does not occur.
std::int32_t FindPart(std::string_view partList, std::string_view name);

}  // namespace tesmo::runner
