/*
 * Puts the sample picture on the plane whenever settings are loaded or applied with an empty
 * picture name, and asks the host to open the settings' file on a double click.
 */
#include "runner/things/picture_thing.h"

#include <utility>

namespace tesmo::runner {

PictureThing::PictureThing(std::string runnerDir) : runnerDir_(std::move(runnerDir)) {}

void PictureThing::SettingsFileLoaded(ThingLink& link, const std::vector<std::string>& lines) {
    // The base handles the lines first; the sample check reads Settings() and must have the last
    // word on the texture.
    PictureThingBase::SettingsFileLoaded(link, lines);
    ShowSampleWithoutPicture(link);
}

void PictureThing::SettingsApplied(ThingLink& link, const std::vector<std::string>& values) {
    PictureThingBase::SettingsApplied(link, values);
    ShowSampleWithoutPicture(link);
}

void PictureThing::ShowSampleWithoutPicture(ThingLink& link) {
    if (Settings().Picture.empty()) {
        // The folder is joined as it stands, so it must end in "/".
        link.SetText(Part("drag"), protocol::PropertyCode::TexturePicture,
                     runnerDir_ + kPictureSampleFile);
    }
}

void PictureThing::PartDoubleClicked(ThingLink& link, std::int32_t) {
    // The host opens the file; a picture without one has nothing to open.
    if (!Settings().File.empty()) {
        link.Host().ShellOpenFile(link.Object(), Settings().File);
    }
}

}  // namespace tesmo::runner
