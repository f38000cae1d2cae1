#include "runner/things/picture_thing.h"

namespace tesmo::runner {

void PictureThing::PartDoubleClicked(ThingLink& link, std::int32_t) {
    // The host opens the file; a picture without one has nothing to open.
    if (!Settings().File.empty()) {
        link.Host().ShellOpenFile(link.Object(), Settings().File);
    }
}

}  // namespace tesmo::runner
