// A thing's settings page and the SettingsApplied values: what is read
// builds back, within the page limits, to a text that reads the same.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "shared/protocol/settings_page.h"

using namespace tesmo;

// Parses the input as a page and takes it through two separate round trips: the whole page, and
// the list of values its options send. Each built text must keep to its limit, but is compared
// only when the uncut length, worked out here, fits.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const protocol::SettingsPage page = protocol::ParseSettingsPage(text);
    const std::string built = protocol::BuildSettingsPage(page);
    fuzz::Require(built.size() <= protocol::kSettingsPageMax, "a page is cut to its limit");
    std::size_t whole = page.title.size();
    std::string applied;
    for (const protocol::SettingOption& option : page.options) {
        // Three bytes per option besides its texts: a title of 5 and one option of 4, 2 and 1 give
        // 5 + 3 + 7 = 15.
        whole += 3 + option.name.size() + option.value.size() + option.type.size();
        applied += protocol::AppliedValue(option) + "|";
    }
    if (whole <= protocol::kSettingsPageMax) {
        fuzz::Require(protocol::ParseSettingsPage(built) == page, "a built page reads back");
    }

    const std::string values = protocol::BuildSettingsValues(page.options);
    fuzz::Require(values.size() <= protocol::kSettingsValuesMax, "values are cut to their limit");
    if (applied.size() <= protocol::kSettingsValuesMax) {
        const std::vector<std::string> back = protocol::ParseSettingsValues(values);
        // Must come before the loop, which uses the index of back on page.options.
        fuzz::Require(back.size() == page.options.size(), "one value per option");
        for (std::size_t i = 0; i < back.size(); ++i) {
            fuzz::Require(back[i] == protocol::AppliedValue(page.options[i]),
                          "each value reads back in page order");
        }
    }
    (void)protocol::ParseSettingsValues(text);
    return 0;
}
