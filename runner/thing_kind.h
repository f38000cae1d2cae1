#pragma once
// The kinds of thing the runner serves, with the word that names each kind in
// settings file names.

#include <cstdint>
#include <string_view>

namespace tesmo::runner {

// The kind of a thing. The numbers are the ones the system has always used
// for them; the numbers in between belong to kinds that no longer exist.
enum class ThingKind : std::int32_t {
    Calculator = 1,
    Picture = 7,
    Clock = 8,
    Desktop = 9,
    Calendar = 10,
    Computer = 11,
};

// The word of a kind ("calc", "clock", ...); it starts the kind's settings
// file name.
std::string_view KindWord(ThingKind kind);

}  // namespace tesmo::runner
