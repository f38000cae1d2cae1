#pragma once
// The framed picture: a picture on one plane, sized, described and spun by
// its settings; a double click opens the file its settings name. Until a
// picture is chosen the plane shows the model's sample picture.

#include <string>

#include "runner/kind_things.h"

namespace tesmo::runner {

// The sample picture the picture model wears, relative to the runner's folder.
inline constexpr const char* kPictureSampleFile = "tex/pict_sample.bmp";

class PictureThing : public PictureThingBase {
public:
    explicit PictureThing(std::string runnerDir = {});

    void SettingsFileLoaded(ThingLink& link, const std::vector<std::string>& lines) override;
    void SettingsApplied(ThingLink& link, const std::vector<std::string>& values) override;
    void PartDoubleClicked(ThingLink& link, std::int32_t part) override;

private:
    // An empty picture name would take the plane's picture off and leave it
    // white: the sample goes back on instead.
    void ShowSampleWithoutPicture(ThingLink& link);

    std::string runnerDir_;
};

}  // namespace tesmo::runner
