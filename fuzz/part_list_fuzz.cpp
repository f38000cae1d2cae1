// The PartList text: names read from it build back to a list that reads the
// same, a list cut to any limit keeps whole entries from the front, and a
// part's number is the place of the first entry with its name.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "shared/protocol/part_list.h"

using namespace tesmo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::size_t limit = input.Byte();
    const std::string text = input.Rest();
    const std::vector<std::string> names = protocol::ParsePartList(text);

    const std::string list = protocol::BuildPartList(names);
    std::size_t whole = 1;
    for (const std::string& name : names) {
        whole += name.size() + 1;
    }
    if (whole <= protocol::kPartListMax) {
        fuzz::Require(protocol::ParsePartList(list) == names, "a built list reads back");
        // Each lookup reads the whole list again, so a long list has an even
        // sample of its names looked up, not every one.
        const std::size_t step = std::max<std::size_t>(1, names.size() / 64);
        for (std::size_t i = 0; i < names.size(); i += step) {
            const std::int32_t number = protocol::PartNumberOf(list, names[i]);
            fuzz::Require(number >= 1 && static_cast<std::size_t>(number) <= i + 1 &&
                              names[static_cast<std::size_t>(number) - 1] == names[i],
                          "a part's number names the first entry of its name");
        }
    }

    const std::string cut = protocol::BuildPartList(names, limit);
    fuzz::Require(cut.size() <= std::max<std::size_t>(limit, 1), "a list keeps to its limit");
    const std::vector<std::string> kept = protocol::ParsePartList(cut);
    fuzz::Require(
        kept.size() <= names.size() && std::equal(kept.begin(), kept.end(), names.begin()),
        "a cut list keeps the first entries whole");
    return 0;
}
