// The runner's command text: as a second runner hands it over (any bytes),
// and as built from a program's arguments (NUL-separated in the input). The
// model file of a built text is the last argument without "/".

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "runner/command_text.h"

using namespace tesmo;

namespace {

void CheckText(std::string_view text) {
    const runner::ClassifiedCommand command = runner::ClassifyCommandLine(text);
    fuzz::Require(command.CommandText.empty() || command.CommandText.back() != '\0',
                  "a command text keeps no NULs at its end");
    fuzz::Require(runner::RegistrationText(text).find('?') == std::string::npos,
                  "a registration text holds no ?");
    const std::string model = runner::ModelFileName(text);
    fuzz::Require(model.find_first_of("?/") == std::string::npos,
                  "a model file name holds neither ? nor /");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckText(bytes);

    std::vector<std::string> arguments;
    fuzz::FuzzInput input(data, size);
    while (!input.Empty()) {
        arguments.push_back(input.TextToNul());
    }
    const std::string text = runner::BuildCommandText(arguments);
    fuzz::Require(text.size() <= runner::kCommandTextMax, "a command text keeps to its limit");
    CheckText(text);

    std::size_t whole = 0;
    bool plain = true;
    std::string lastModel;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        whole += arguments[i].size() + 1;
        plain = plain && arguments[i].find('?') == std::string::npos;
        if (i > 0 && arguments[i].find('/') == std::string::npos) {
            lastModel = arguments[i];
        }
    }
    if (plain && whole <= runner::kCommandTextMax) {
        fuzz::Require(runner::ModelFileName(text) == lastModel,
                      "the model file is the last argument without /");
    }
    return 0;
}
