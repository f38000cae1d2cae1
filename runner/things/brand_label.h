#pragma once
// Overlays the things share. The product's name as the calculator and the
// clock carry it on their label part: a text overlay in black on an
// orange-framed cream plate.

#include <string_view>

namespace tesmo::runner {

inline constexpr std::string_view kBrandLabelOverlay =
    "Tesmo|>fn:Arial|fs:26|x:79|y:26|fc:0|ft:b|bt:zf|fa:c|bc:13557503|bd:33023";

// White with a light grey frame: the plain look of the clock's and the
// computer's parts the models leave bare.
inline constexpr std::string_view kPlainOverlay =
    " |>x:50|y:100|fn:Arial|fs:40|ft:b|bt:z|bc:16777215|bd:12632256";

}  // namespace tesmo::runner
