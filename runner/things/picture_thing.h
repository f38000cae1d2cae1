#pragma once
// The framed picture: a picture on one plane, sized, described and spun by
// its settings; a double click opens the file its settings name.

#include "runner/kind_things.h"

namespace tesmo::runner {

class PictureThing : public PictureThingBase {
public:
    void PartDoubleClicked(ThingLink& link, std::int32_t part) override;
};

}  // namespace tesmo::runner
