/*
 * Packs lines into one NUL-terminated text for a copy-data record and takes such a text apart
 * again.
 */
#include "shared/protocol/copy_data.h"

#include "shared/text/text_lines.h"

namespace tesmo::protocol {

std::string BuildCopyDataText(std::span<const std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    text += '\0';
    return text;
}

std::string_view ReadCopyDataText(std::string_view bytes) {
    // Without a NUL, find gives npos and substr keeps everything.
    return bytes.substr(0, bytes.find('\0'));
}

std::vector<std::string> SplitCopyDataLines(std::string_view text) {
    return SplitLines(text, LoneCarriageReturn::EndsLine);
}

}  // namespace tesmo::protocol
