#pragma once
// The one line splitter of the text formats. They agree that a line feed ends
// a line, that a carriage return right before it belongs to the line end, and
// that a final line end gives no empty last line. They differ on a carriage
// return standing alone: model and settings files keep it as part of the line
// (files written by hand on other systems), while texts that travel between
// the programs treat it as a line end of its own.

#include <string>
#include <string_view>
#include <vector>

namespace tesmo {

// What a carriage return that no line feed follows does.
enum class LoneCarriageReturn {
    // It is an ordinary character of the line (model files, "Tesmo.ini").
    StaysInLine,
    // It ends the line like a line feed (copy-data texts).
    EndsLine,
};

// The lines of text by the rule above.
std::vector<std::string> SplitLines(std::string_view text, LoneCarriageReturn loneCarriageReturn);

}  // namespace tesmo
