// A copy-data record's bytes (ModelText, ScriptText): its text and lines;
// the record built from those lines must give the same lines back.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "shared/protocol/copy_data.h"

using namespace tesmo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view text = protocol::ReadCopyDataText(bytes);
    fuzz::Require(text.find('\0') == std::string_view::npos, "a record's text ends at its NUL");
    const std::vector<std::string> lines = protocol::SplitCopyDataLines(text);

    const std::string record = protocol::BuildCopyDataText(lines);
    // Starts at 1 for the closing NUL; each line adds its length and 2 for CR LF. The lines "ab"
    // and "c" give 1 + 4 + 3 = 8.
    std::size_t expected = 1;
    for (const std::string& line : lines) {
        fuzz::Require(line.find_first_of("\r\n") == std::string::npos, "a line holds no line end");
        expected += line.size() + 2;
    }
    fuzz::Require(record.size() == expected, "the record size counts every line, CR LF and NUL");
    // Equality needs the check in the loop above: a line holding a CR or LF could come back as
    // several.
    fuzz::Require(protocol::SplitCopyDataLines(protocol::ReadCopyDataText(record)) == lines,
                  "a built record reads back to its lines");
    return 0;
}
