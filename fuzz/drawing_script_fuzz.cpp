// A drawing script as a thing's ScriptText record brings it: the first line
// of the input is the parameter list ("ppr1=no;ppr2=yes"), the rest the
// script, run over no background with a fixed random source.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/paint/script/drawing_script.h"
#include "host/paint/script/script_canvas.h"
#include "shared/protocol/copy_data.h"

using namespace tesmo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view parameters = input.substr(0, lineEnd);
    const std::string_view script =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);

    const std::vector<std::string> lines = protocol::SplitCopyDataLines(script);
    RandomSource random(1);
    const paint::ScriptRunResult run =
        paint::RunDrawingScript(lines, parameters, QImage(), paint::RandomDrawFrom(random));
    fuzz::Require(run.Ok() == (run.errorLine == 0), "an error names its line");
    fuzz::Require(run.errorLine <= static_cast<int>(lines.size()),
                  "an error line is a script line");
    fuzz::Require(static_cast<std::int64_t>(run.canvas.width()) * run.canvas.height() <=
                      paint::ScriptCanvas::kMaxPixels,
                  "the picture stays within the surface limit");
    return 0;
}
