#include "shared/protocol/copy_data.h"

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
    return bytes.substr(0, bytes.find('\0'));
}

std::vector<std::string> SplitCopyDataLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

}  // namespace tesmo::protocol
