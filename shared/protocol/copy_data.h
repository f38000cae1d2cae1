#pragma once
// The text of a copy-data record (ModelText, ScriptText): every line followed by
// CR LF, then one NUL. The record's size counts all of these bytes.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tesmo::protocol {

// The record bytes for lines, NUL included; its size() is the record size:
// the sum of (line length + 2) over all lines, plus 1.
std::string BuildCopyDataText(std::span<const std::string> lines);

// The record's text: its bytes up to the first NUL, or all of them when there is none.
std::string_view ReadCopyDataText(std::string_view bytes);

// The lines of a record text. CR LF, a lone LF and a lone CR each end a line; a
// line end at the very end adds no empty line.
std::vector<std::string> SplitCopyDataLines(std::string_view text);

}  // namespace tesmo::protocol
