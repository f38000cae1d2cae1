#pragma once
// The user settings of each kind of thing: their defaults, the lines of their
// settings file, their settings page and how confirmed values are taken. Pure
// rules on plain records; what a setting does to the model is the thing's.
//
// Colours are 0x00BBGGRR values written in decimal. A number (colour, size)
// is taken from a file line or a page value only when the whole text is a
// number with "." as the decimal point; otherwise the field keeps its value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesmo::runner {

// The picture name the host turns into a freshly generated picture.
inline constexpr std::string_view kRandomPicture = "Randomize";
// Light blue-grey: red 188, green 209, blue 235.
inline constexpr std::int32_t kDefaultBodyColour = 15454652;
// Light blue: red 166, green 210, blue 255.
inline constexpr std::int32_t kDefaultLightColour = 16765606;

// The whole text as a number, or nullopt when it is not one.
std::optional<double> WholeNumber(std::string_view text);

struct CalculatorSettings {
    std::int32_t MainColour = kDefaultBodyColour;
    std::string PanelPicture{kRandomPicture};
    std::int32_t NumberKeysColour = kDefaultBodyColour;
    std::int32_t OtherKeysColour = kDefaultBodyColour;
    std::int32_t MemoryKeysColour = kDefaultBodyColour;
};

struct ClockSettings {
    std::string FacePicture{kRandomPicture};
    std::string FramePicture{kRandomPicture};
    std::int32_t FrameColour = kDefaultBodyColour;
    std::int32_t BackgroundColour = kDefaultLightColour;
};

struct CalendarSettings {
    std::string FrontPicture{kRandomPicture};
};

struct ComputerSettings {
    std::int32_t MainColour = kDefaultLightColour;
    std::string ScreenPicture{kRandomPicture};
};

struct PictureSettings {
    std::string Picture;
    float Width = 0.0F;
    float Height = 0.0F;
    std::string Description;
    std::string File;
    // Spin speed about the vertical axis; shown on the page, never stored in the file.
    float Rotate = 0.0F;
};

// Settings files: one value per line, in a fixed order per kind.
std::vector<std::string> SettingsFileLines(const CalculatorSettings& settings);
std::vector<std::string> SettingsFileLines(const ClockSettings& settings);
std::vector<std::string> SettingsFileLines(const CalendarSettings& settings);
std::vector<std::string> SettingsFileLines(const ComputerSettings& settings);
std::vector<std::string> SettingsFileLines(const PictureSettings& settings);

// Reading a settings file's lines into the record. The calculator's fields
// without a line keep their values; for the other kinds a missing line reads
// as an empty text (an empty picture name replaces the stored one).
void ReadSettingsFileLines(CalculatorSettings& settings, const std::vector<std::string>& lines);
void ReadSettingsFileLines(ClockSettings& settings, const std::vector<std::string>& lines);
void ReadSettingsFileLines(CalendarSettings& settings, const std::vector<std::string>& lines);
// True when the first line was a valid colour.
bool ReadSettingsFileLines(ComputerSettings& settings, const std::vector<std::string>& lines);
void ReadSettingsFileLines(PictureSettings& settings, const std::vector<std::string>& lines);

// Settings pages, cut to the page's longest length.
std::string SettingsPageText(const CalculatorSettings& settings);
std::string SettingsPageText(const ClockSettings& settings);
std::string SettingsPageText(const CalendarSettings& settings);
std::string SettingsPageText(const ComputerSettings& settings);
std::string SettingsPageText(const PictureSettings& settings);

// Taking confirmed values, one per setting in page order; missing values
// leave their fields alone.
void TakeSettingsValues(CalculatorSettings& settings, const std::vector<std::string>& values);
void TakeSettingsValues(ClockSettings& settings, const std::vector<std::string>& values);
void TakeSettingsValues(CalendarSettings& settings, const std::vector<std::string>& values);

// Which of the computer's values were taken.
struct ComputerValuesTaken {
    bool MainColour = false;
    bool ScreenPicture = false;
};
ComputerValuesTaken TakeSettingsValues(ComputerSettings& settings,
                                       const std::vector<std::string>& values);

// Which of the picture's values were taken; the rotate value also as typed,
// since the spin text carries it that way.
struct PictureValuesTaken {
    bool Picture = false;
    bool Width = false;
    bool Height = false;
    bool Description = false;
    bool File = false;
    std::optional<std::string> RotateText;
};
PictureValuesTaken TakeSettingsValues(PictureSettings& settings,
                                      const std::vector<std::string>& values);

}  // namespace tesmo::runner
