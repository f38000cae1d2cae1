#pragma once
// The background body of one area window as the settings choose it: its
// shape, its colour and the picture it is covered with. The body itself is
// built and changed by background_body.h; this reads and updates the
// settings and resolves the picture's name.

#include <functional>
#include <string>

#include "host/start/install_record.h"

namespace tesmo {

class AreaScene;
struct Settings;

struct AreaBackgroundHooks {
    // The file a picture name stands for; empty when none (or unset).
    std::function<std::string(const std::string& name)> resolvePictureName;
    // The background colour setting changed: the window shows it.
    std::function<void()> backgroundColourChanged;
};

class AreaBackground {
public:
    AreaBackground(Settings& settings, AreaScene& scene, StartFlags startFlags,
                   AreaBackgroundHooks hooks);

    // Chooses the body by a text ("none"/"0", "cube"/"1", "sphere"/"2",
    // "cylinder"/"3"; other texts keep the setting), shows it and covers it
    // with the background picture.
    void ChooseShape(const std::string& text);
    // Covers the chosen body with the picture a name stands for, or takes the
    // pictures off when it stands for none. On a first start a wallpaper
    // that is not there gives the window the desktop's colour instead.
    void ApplyPicture(const std::string& text);
    // Colours the chosen body with the background colour.
    void ApplyColour();

private:
    Settings& settings_;
    AreaScene& scene_;
    StartFlags startFlags_;
    AreaBackgroundHooks hooks_;
};

}  // namespace tesmo
