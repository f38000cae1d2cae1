// The things' settings files and the values their settings pages send back,
// for every kind: whatever a file or the values set, the file written from
// the settings reads back to settings that write the same file, and the page
// stays within its limit.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "runner/thing_settings.h"
#include "shared/protocol/settings_page.h"
#include "shared/text/text_lines.h"

using namespace tesmo;

namespace {

template <typename KindSettings>
void CheckKind(const std::vector<std::string>& fileLines, const std::vector<std::string>& values) {
    KindSettings settings;
    runner::ReadSettingsFileLines(settings, fileLines);
    runner::TakeSettingsValues(settings, values);
    const std::string page = runner::SettingsPageText(settings);
    fuzz::Require(page.size() <= protocol::kSettingsPageMax, "a page keeps to its limit");
    (void)protocol::ParseSettingsPage(page);

    const std::vector<std::string> written = runner::SettingsFileLines(settings);
    KindSettings again;
    runner::ReadSettingsFileLines(again, written);
    fuzz::Require(runner::SettingsFileLines(again) == written,
                  "a written settings file reads back to the same settings");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::string file = input.TextToNul();
    const std::string values = input.Rest();
    const std::vector<std::string> fileLines = SplitLines(file, LoneCarriageReturn::StaysInLine);
    const std::vector<std::string> valueList = protocol::ParseSettingsValues(values);
    (void)runner::WholeNumber(file);
    CheckKind<runner::CalculatorSettings>(fileLines, valueList);
    CheckKind<runner::ClockSettings>(fileLines, valueList);
    CheckKind<runner::CalendarSettings>(fileLines, valueList);
    CheckKind<runner::ComputerSettings>(fileLines, valueList);
    CheckKind<runner::PictureSettings>(fileLines, valueList);
    return 0;
}
