/*
 * Builds the overlays of the processor and clock-rate labels.
 */
#include "runner/things/computer/computer_labels.h"

namespace tesmo::runner {

std::string ProcessorMakerWord(const std::optional<std::string>& vendorText) {
    if (!vendorText) {
        return "CPU";
    }
    // The match may lie anywhere but is case-sensitive: "AuthenticAMD" gives "AMD". An empty text,
    // unlike a missing one, gives "Intel".
    return vendorText->find("AMD") != std::string::npos ? "AMD" : "Intel";
}

std::string ProcessorLabelOverlay(std::string_view makerWord) {
    return " " + std::string(makerWord) +
           "|>fn:Arial|fs:46|x:108|y:44|fc:0|ft:b|bt:zf|bc:14449443|bd:16777215|sh:1";
}

std::string ClockRateLabelOverlay(std::int64_t megahertz) {
    return " " + std::to_string(megahertz) +
           " MHz|>fn:Arial|fs:21|x:90|y:21|fc:65280|bc:3618615|bd:0|bt:z";
}

}  // namespace tesmo::runner
