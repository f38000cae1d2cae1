// A drawing script file's bytes, scrambled or plain, decoded as the host
// reads them and run; and every plain text scrambled must decode to the
// marker line followed by that text.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/paint/script/drawing_script.h"
#include "host/paint/script/script_file.h"
#include "shared/protocol/copy_data.h"

using namespace tesmo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = paint::DecodeScriptBytes(bytes);
    fuzz::Require(text.size() <= paint::kMaxScriptFileBytes, "only the file's start is read");
    fuzz::Require(text.find('\0') == std::string::npos, "the text ends at the first NUL");

    const std::string plain(bytes.substr(0, bytes.find('\0')));
    const std::string scrambled = paint::ScrambleScript(plain);
    if (scrambled.size() <= paint::kMaxScriptFileBytes) {
        fuzz::Require(paint::DecodeScriptBytes(scrambled) ==
                          std::string(paint::kScrambleMarker) + "\r\n" + plain,
                      "a scrambled script decodes to the marker line and the text");
    }

    RandomSource random(1);
    (void)paint::RunDrawingScript(protocol::SplitCopyDataLines(text), "", QImage(),
                                  paint::RandomDrawFrom(random));
    return 0;
}
