// "Tesmo.ini" as the start reads it, from a file of this process's own; then
// the file the host writes at close from those settings must read back to
// settings that write the same file again.

#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/start/settings_file.h"

using namespace tesmo;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    fuzz::Require(out.good(), "the scratch file is written");
}

Settings ReadFrom(const std::string& path) {
    Settings settings;
    SetStartDefaults(settings, fuzz::ScratchFolder());
    fuzz::Require(ReadSettings(settings, path, 1024, 768) == SettingsReadResult::Read,
                  "an existing settings file is read");
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::ScratchFolder() + kSettingsFileName;
    WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    const Settings read = ReadFrom(path);

    SettingsCloseState state;
    state.window1Frame = {10, 20, 300, 200};
    state.fullScreen = {true, false};
    state.focalLength = 50;
    state.cameraPosition = {0, 5, -10};
    const std::string written = SettingsFileText(read, state);
    WriteFile(path, written);
    fuzz::Require(SettingsFileText(ReadFrom(path), state) == written,
                  "a written settings file reads back to the same settings");
    return 0;
}
