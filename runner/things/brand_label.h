#pragma once
// The product's name as the calculator and the clock carry it on their label
// part: a text overlay in black on an orange-framed cream plate.

#include <string_view>

namespace tesmo::runner {

inline constexpr std::string_view kBrandLabelOverlay =
    "Tesmo|>fn:Arial|fs:26|x:79|y:26|fc:0|ft:b|bt:zf|fa:c|bc:13557503|bd:33023";

}  // namespace tesmo::runner
