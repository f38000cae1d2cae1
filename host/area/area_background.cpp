/*
 * Puts the shape, picture and colour held in the settings on the scene's background body. A new
 * shape is stored in the settings first, and the show, cover and colour steps read it back from
 * there, so they act on the same body. Settings and scene are held by reference and must outlive
 * this object.
 */
#include "host/area/area_background.h"

#include <cstdint>

#include "host/area/background_body.h"
#include "host/protocol/texture_painting.h"
#include "host/start/settings.h"
#include "platform/desktop.h"
#include "shared/text/path_checks.h"
#include "shared/text/text_helpers.h"

namespace tesmo {

AreaBackground::AreaBackground(Settings& settings, AreaScene& scene, StartFlags startFlags,
                               AreaBackgroundHooks hooks)
    : settings_(settings), scene_(scene), startFlags_(startFlags), hooks_(std::move(hooks)) {}

void AreaBackground::ChooseShape(const std::string& text) {
    int shape = settings_.BackgroundShape;
    if (ReadBackgroundShape(text, &shape)) {
        settings_.BackgroundShape = shape;
    }
    ShowBackgroundBody(scene_, settings_.BackgroundShape);
    // Covering acts on the body of one shape, so a change of shape has to apply the stored picture
    // again.
    ApplyPicture(settings_.BackgroundTexture);
}

void AreaBackground::ApplyPicture(const std::string& text) {
    const std::string path = hooks_.resolvePictureName ? hooks_.resolvePictureName(text) : "";
    const bool exists = RegularFileExists(path);
    // The text is raised to upper case first, so the letter case it was written in does not
    // matter.
    if (!exists && UpperCaseText(text) == kWallpaperPictureName && startFlags_.FirstStart) {
        settings_.BackgroundColour = static_cast<std::int32_t>(platform::DesktopBackgroundColour());
        if (hooks_.backgroundColourChanged) {
            hooks_.backgroundColourChanged();
        }
    }
    // A picture that cannot be read leaves the body as it was.
    (void)CoverBackgroundBody(scene_, settings_.BackgroundShape, exists ? path : "");
}

void AreaBackground::ApplyColour() {
    ColourBackgroundBody(scene_, settings_.BackgroundShape,
                         static_cast<std::uint32_t>(settings_.BackgroundColour));
}

}  // namespace tesmo
