#include "runner/thing_kind.h"

#include <array>

namespace tesmo::runner {

std::string_view KindWord(ThingKind kind) {
    // Indexed by the kind's number; the retired kinds keep their words so that
    // the numbers stay where they always were.
    static constexpr std::array<std::string_view, 12> kWords = {
        "calc", "calc", "door",  "shelf",   "hcin",   "room",
        "",     "pict", "clock", "desktop", "calend", "compob"};
    const auto index = static_cast<std::size_t>(kind);
    return index < kWords.size() ? kWords[index] : std::string_view();
}

}  // namespace tesmo::runner
