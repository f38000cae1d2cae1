#pragma once
// The host's user settings, read from "Tesmo.ini" at start, changed
// by the dialogs and menus while the host runs, written back at close.

#include <array>
#include <cstdint>
#include <string>

namespace tesmo {

// Area windows whose frames the settings keep (more than the host opens).
inline constexpr int kSettingsWindows = 20;

// A window's normal frame in screen pixels.
struct WindowFrame {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const WindowFrame&) const = default;
};

// Every setting the host keeps. Array slots are area indexes; slot 0 is unused.
struct Settings {
    // Normal frame of each area window, shown with it when it first appears.
    std::array<WindowFrame, kSettingsWindows + 1> WindowRects{};
    // Non-zero: the area window starts full screen (only window 1 acts on it).
    std::array<std::int32_t, kSettingsWindows + 1> FullScreenAtStart{};
    // Picture folder, kept and written back.
    std::string PictureDir;
    // Data folder, kept and written back.
    std::string DataDir;
    // Folder for added files.
    std::string AddFileDir;
    // Folder of pictures.
    std::string PicturesDir;
    // Folder of models.
    std::string ModelDir;
    // Folder of disk pictures.
    std::string DiskDir;
    // Folder of the media player.
    std::string PlayerDir;
    // Chosen skin's name; its folder is SkinDir.
    std::string SkinName = "default";
    // Folder of the chosen skin's faces, ending in "/".
    std::string SkinDir;
    // Background colour of the 3D view, 0x00BBGGRR.
    std::int32_t BackgroundColour = 15502112;
    // The area window's caption bar hides itself.
    bool HideCaption = false;
    // The objects bar hides itself.
    bool HideObjectsBar = false;
    // The scroll bars hide themselves.
    bool HideScrollBars = false;
    // All three bars hide themselves.
    bool AllPanelsHidden = false;
    // Shape of the background object.
    std::int32_t BackgroundShape = 0;
    // Picture on the background object.
    std::string BackgroundTexture;
    // Demo mode changes the shown object.
    bool DemoChangesObjects = true;
    // Milliseconds the demo shows each object.
    std::int32_t DemoTimePerObject = 45000;
    // Demo mode shows part hints.
    bool DemoHints = true;
};

// The folder values the start sets before reading the file: the folder of the
// user's files (the program folder when portable) for added files, pictures
// and models, its "Disks/" for disks, and all bars shown.
void SetStartDefaults(Settings& settings, const std::string& userDir);

// userDir + "skins/" + skin name + "/": skins are made and chosen among the
// user's files.
std::string SkinDirFor(const std::string& userDir, const std::string& skinName);

}  // namespace tesmo
