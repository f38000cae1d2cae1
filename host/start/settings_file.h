#pragma once
// Reading and writing "Tesmo.ini": one "KEY=value" line per setting, CR LF line
// ends, 8-bit text.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/start/settings.h"
#include "platform/message_box.h"
#include "platform/safe_file_write.h"

namespace tesmo {

// Name of the settings file in the program folder.
inline constexpr const char* kSettingsFileName = "Tesmo.ini";

// Gives every entry of WindowRects a 300 by 300 frame centred on the screen.
void CentreWindowRects(Settings& settings, int screenWidth, int screenHeight);

// Applies one line of the settings file. Keys match by case-sensitive prefix,
// so one line may set more than one setting; unknown keys and lines without a
// key change nothing.
void ApplySettingsLine(Settings& settings, std::string_view line);

// How reading the file went.
enum class SettingsReadResult {
    // The file was read and applied.
    Read,
    // There is no file; the defaults stay.
    Missing,
    // The file exists but could not be read; the defaults stay.
    Unreadable,
};

// Centres the window frames, then applies every line of the file at path.
// The other defaults must be in place already.
SettingsReadResult ReadSettings(Settings& settings, const std::string& path, int screenWidth,
                                int screenHeight);

// The start's settings work in its order: the folder defaults, the file
// "Tesmo.ini" in userDir (the folder of the user's files), then SkinDir from
// the skin name read.
SettingsReadResult ReadStartSettings(Settings& settings, const std::string& userDir,
                                     int screenWidth, int screenHeight);

// What the file records that is not a setting variable: taken from the area
// windows and the first window's camera at close.
struct SettingsCloseState {
    // Area window 1's normal (not full-screen) frame; written for all ten COORD lines.
    WindowFrame window1Frame;
    // Full-screen state of each existing area window, window 1 first.
    std::vector<bool> fullScreen;
    // Focal length of area window 1's camera.
    double focalLength = 0;
    // Position x, y, z of area window 1's camera.
    std::array<double, 3> cameraPosition{};
    // Position x, y, z of the point area window 1's camera looks at.
    std::array<double, 3> cameraTarget{};
};

// The whole file as written at close, in its fixed order.
std::string SettingsFileText(const Settings& settings, const SettingsCloseState& state);

// Replaces the file at path with SettingsFileText. On failure the old file is
// left untouched and the message "Problem writing to Tesmo.ini" is shown (as
// text and caption, OK and Cancel) through showMessage, or the platform's
// message box when it is empty; the answer changes nothing. False on failure.
bool WriteSettings(const Settings& settings, const SettingsCloseState& state,
                   const std::string& path, const platform::MessageBoxHandler& showMessage = {},
                   const platform::WriteBytesFunction& writeBytes = {});

}  // namespace tesmo
