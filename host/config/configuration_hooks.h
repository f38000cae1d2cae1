#pragma once
// Everything the configuration dialog does to the rest of the host. The
// control window fills these in; the dialog knows no area window itself. A
// hook left empty does nothing (the choosers and the skin list then fall back
// to the plain Qt dialogs and the skins folder).

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

namespace tesmo {

struct ConfigurationHooks {
    // An auto-hide box was clicked: kind 1 caption, 2 objects bar, 3 scroll
    // bars. The matching Settings field already holds hidden; every area
    // window shows or hides that bar.
    std::function<void(int kind, bool hidden)> setAutoHide;
    // A seconds item was picked: DemoTimePerObject already holds ms; the
    // current area window's demo object timer takes the new interval.
    std::function<void(int ms)> setDemoObjectTimer;
    // BackgroundTexture already holds texture; the current area window covers
    // its background body with it.
    std::function<void(const std::string& texture)> applyBackgroundTexture;
    // BackgroundColour and BackgroundShape already hold the dialog's values:
    // the current area window shows that body in that colour, and every area
    // window takes the colour for its view and its window.
    std::function<void()> applyBackgroundColourAndShape;
    // The current area window takes the skin of that name (sets SkinName and
    // SkinDir, repaints, tells the owner object with SkinChanged).
    std::function<void(const std::string& name)> applySkin;
    // The current area window's "always on top".
    std::function<void(bool onTop)> setAlwaysOnTop;
    std::function<bool()> alwaysOnTop;
    // Whether any thing object is loaded at all.
    std::function<bool()> anyObjectLoaded;
    // SettingsApplied to ownerObject: values through its exchange block, the
    // parameter (ownerObject << 16) + ownerParam.
    std::function<void(int ownerObject, int ownerParam, const std::string& values)>
        sendSettingsApplied;
    // Choosers; nullopt when cancelled. filter is in Qt's form
    // ("views (*.txt);;any file (*)"); empty means any file.
    std::function<std::optional<QColor>(QColor initial)> chooseColour;
    std::function<std::optional<QString>(QString filter)> chooseFile;
    std::function<std::optional<QString>()> choosePicture;
    // The names of the skin folders, in the order the list shows them.
    std::function<QStringList()> listSkins;
};

}  // namespace tesmo
