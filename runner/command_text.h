#pragma once
// The runner's command line as one text, and what it says: the kind of thing
// to serve and the model file to load.
//
// The text is every argument, the program path first, each followed by "?"
// ("/opt/tesmo/tesob?clockT1.gkv?"), cut to 255 characters. A second runner
// hands exactly this text over to the running one, so both read it alike.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "runner/thing_kind.h"

namespace tesmo::runner {

// Longest command text.
inline constexpr std::size_t kCommandTextMax = 255;

// The command text of a program's arguments (the program path first).
std::string BuildCommandText(std::span<const std::string> arguments);

// What a command text asks for.
struct ClassifiedCommand {
    ThingKind Kind = ThingKind::Calculator;
    // The text to register and to take the model from: the desktop's is empty,
    // every other kind keeps the text without the NULs at its end.
    std::string CommandText;
};

// Finds the kind by the markers "?CALCT1", "?PICT", "?CLOCKT1", "?DESKTOP",
// "?CALENDT1", "?COMPT1" in any letter case, tested in that order; every
// marker found sets its kind, so a later one wins. Without a marker the kind
// is the calculator. The desktop marker empties the text at once, so no
// marker after it can count.
ClassifiedCommand ClassifyCommandLine(std::string_view commandText);

// The text a registration sends: the command text with every "?" a blank.
std::string RegistrationText(std::string_view commandText);

// The model file of a command text: of the "?"-separated pieces after the
// program path, the last one without "/" (pieces with "/" are options such as
// "/#AB12"); empty when there is none.
std::string ModelFileName(std::string_view commandText);

}  // namespace tesmo::runner
