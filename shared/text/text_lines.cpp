/*
 * Walks from one line end to the next and copies out the text between them. The caller's choice
 * only decides whether the search also stops at carriage returns.
 */
#include "shared/text/text_lines.h"

namespace tesmo {

std::vector<std::string> SplitLines(std::string_view text, LoneCarriageReturn loneCarriageReturn) {
    const std::string_view lineEnds =
        loneCarriageReturn == LoneCarriageReturn::EndsLine ? "\r\n" : "\n";
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(lineEnds, start);
        if (end == std::string_view::npos) {
            // A carriage return closing the text is a line end cut short.
            std::string_view last = text.substr(start);
            if (last.ends_with('\r')) {
                last.remove_suffix(1);
            }
            lines.emplace_back(last);
            break;
        }
        std::size_t next = end + 1;
        std::size_t lineEnd = end;
        // Reached only with EndsLine: in "a\r\nb" the search stops at the carriage return, and
        // stepping over the line feed avoids an extra empty line.
        if (text[end] == '\r') {
            if (next < text.size() && text[next] == '\n') {
                ++next;
            }
        } else if (lineEnd > start && text[lineEnd - 1] == '\r') {
            --lineEnd;
        }
        lines.emplace_back(text.substr(start, lineEnd - start));
        start = next;
    }
    return lines;
}

}  // namespace tesmo
