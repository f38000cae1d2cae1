// The PaintScriptFile request text: split into its three fields, joined
// back, and split again to the same fields.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "shared/protocol/paint_script_request.h"

using namespace tesmo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const protocol::PaintScriptRequest request = protocol::ParsePaintScriptText(text);
    fuzz::Require(request.scriptFile.find('|') == std::string::npos &&
                      request.backgroundPicture.find('|') == std::string::npos,
                  "the first two fields hold no separator");
    if (request.parameters.find('|') == std::string::npos) {
        fuzz::Require(
            protocol::ParsePaintScriptText(protocol::BuildPaintScriptText(request)) == request,
            "a joined request splits back to its fields");
    }
    return 0;
}
