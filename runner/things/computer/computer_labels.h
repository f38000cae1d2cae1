#pragma once
// The labels the computer model carries about the real machine: the
// processor's maker and its clock rate.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tesmo::runner {

// The maker word for a processor's vendor text: "AMD" when the text holds
// "AMD", "Intel" for any other text, and "CPU" for a processor that gives no
// vendor text.
std::string ProcessorMakerWord(const std::optional<std::string>& vendorText);

// The processor label: the maker word in black on a blue plate.
std::string ProcessorLabelOverlay(std::string_view makerWord);

// The clock-rate label: " 2400 MHz" in green on a dark plate.
std::string ClockRateLabelOverlay(std::int64_t megahertz);

}  // namespace tesmo::runner
