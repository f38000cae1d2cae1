/*
 * Checks the text form in which a list of lines is passed on: CR LF after each line and a single
 * NUL at the end. Reading reverses this in two steps, first cutting at the NUL and then splitting
 * at the line ends.
 */
#include "shared/protocol/copy_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesmo::protocol {
namespace {

TEST(CopyData, BuildCountsEveryLineEndAndTheNul) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string bytes;
    };
    const Case cases[] = {
        {"script lines", {"size:250,250", "clear"}, std::string("size:250,250\r\nclear\r\n\0", 22)},
        {"empty line keeps its line end", {"a", "", "b"}, std::string("a\r\n\r\nb\r\n\0", 9)},
        {"no lines is the NUL alone", {}, std::string("\0", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = BuildCopyDataText(c.lines);
        EXPECT_EQ(bytes, c.bytes);
        // The count starts at 1 for the NUL and adds 2 per line for CR LF. For the script lines
        // that is 1 + (12 + 2) + (5 + 2) = 22.
        std::size_t size = 1;
        for (const std::string& line : c.lines) {
            size += line.size() + 2;
        }
        EXPECT_EQ(bytes.size(), size);
        EXPECT_EQ(SplitCopyDataLines(ReadCopyDataText(bytes)), c.lines);
    }
}

TEST(CopyData, ReadStopsAtTheFirstNulOrTheEnd) {
    // The length 9 is given because a string built from the bare literal would end at the inner
    // NUL and never contain the junk.
    EXPECT_EQ(ReadCopyDataText(std::string("ab\r\n\0junk", 9)), "ab\r\n");
    EXPECT_EQ(ReadCopyDataText("no nul"), "no nul");
    EXPECT_EQ(ReadCopyDataText(std::string_view()), "");
}

TEST(CopyData, SplitLines) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // CR LF counts as one line end, but LF CR as two with an empty line between them. A line end
    // closes its line and opens no new one, so two CR LF pairs give two empty lines, not three.
    const Case cases[] = {
        {"last line without line end", "a\r\nb", {"a", "b"}},
        {"bare LF and bare CR end lines too", "a\nb\rc", {"a", "b", "c"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"only line ends", "\r\n\r\n", {"", ""}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitCopyDataLines(c.text), c.lines);
    }
}

}  // namespace
}  // namespace tesmo::protocol
