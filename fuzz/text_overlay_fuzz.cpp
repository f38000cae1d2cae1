// A text overlay ("12:30|>fn:Arial|fs:44|x:64"), read and painted as a part's
// overlay texture.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/paint/overlay/text_overlay.h"

using namespace tesmo;

// Parses the input into an overlay, paints it to an image and checks only the image's size, not
// its pixels. Painting text needs the application started here first.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const paint::OverlayText overlay = paint::ParseOverlayText(text);
    const QImage image = paint::RenderTextOverlay(overlay);
    fuzz::Require(
        image.width() <= paint::kMaxOverlaySide && image.height() <= paint::kMaxOverlaySide,
        "an overlay stays within its largest side");
    // One side is widened first, so the product is worked out in 64 bits and cannot overflow an
    // int.
    fuzz::Require(std::int64_t{image.width()} * image.height() <= paint::kMaxOverlayPixels,
                  "an overlay stays within its pixel limit");
    return 0;
}
