/*
 * Turns the settings of five kinds of thing into text and back, in two forms: the lines of a
 * settings file, and the page of "|"-separated fields whose confirmed values come back as a list.
 * Values are matched by position alone, so a writer and its reader must keep the same order.
 * Numbers read back pass through WholeNumber, and one that is refused leaves the setting as it
 * was. The functions share no state and change only the settings object handed to them; some
 * report which values were taken.
 */
#include "runner/thing_settings.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "shared/protocol/settings_page.h"
#include "shared/text/number_reading.h"

namespace tesmo::runner {

namespace {

// A float in fixed-point form with the given decimals and "." as the point,
// whatever the user's locale says.
std::string Fixed(float value, int decimals) {
    // Room enough for the largest float: 39 digits, a sign, the point and the 5 decimals used here
    // come to 46 characters.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, decimals);
    // to_chars writes no terminating zero, so the text's end comes from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string Colour(std::int32_t colour) {
    return std::to_string(colour);
}

// The line or value at index; empty when there is none.
std::string_view At(const std::vector<std::string>& lines, std::size_t index) {
    // The view points into lines, so callers copy it or read it at once. A missing number line
    // yields empty text, which WholeNumber refuses, so the old number stays.
    return index < lines.size() ? std::string_view(lines[index]) : std::string_view();
}

// False leaves colour untouched. A number with a fraction is not refused but goes through
// RoundToInt.
bool TakeColour(std::string_view text, std::int32_t& colour) {
    if (const auto number = WholeNumber(text)) {
        colour = RoundToInt(*number);
        return true;
    }
    return false;
}

bool TakeFloat(std::string_view text, float& value) {
    const auto number = WholeNumber(text);
    // Past the float range the size would turn infinite and be stored as a
    // text no reading takes back; such a number is refused like any non-number.
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max()) {
        return false;
    }
    value = static_cast<float>(*number);
    return true;
}

// Shortening drops the end of the page, so the settings listed last are the first to go.
std::string Cut(std::string page) {
    if (page.size() > protocol::kSettingsPageMax) {
        page.resize(protocol::kSettingsPageMax);
    }
    return page;
}

}  // namespace

// "Whole" is about the text, not the number: the number must take up the entire text, so "12x" is
// refused.
std::optional<double> WholeNumber(std::string_view text) {
    std::size_t used = 0;
    const double value = ReadNumber(text, used);
    // The test for zero is needed for empty text, where used equals the size as well.
    if (used == 0 || used != text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> SettingsFileLines(const CalculatorSettings& s) {
    return {s.PanelPicture, Colour(s.MainColour), Colour(s.NumberKeysColour),
            Colour(s.OtherKeysColour), Colour(s.MemoryKeysColour)};
}

std::vector<std::string> SettingsFileLines(const ClockSettings& s) {
    return {s.FacePicture, s.FramePicture, Colour(s.FrameColour), Colour(s.BackgroundColour)};
}

std::vector<std::string> SettingsFileLines(const CalendarSettings& s) {
    return {s.FrontPicture};
}

std::vector<std::string> SettingsFileLines(const ComputerSettings& s) {
    return {Colour(s.MainColour), s.ScreenPicture};
}

// Rotate is not among these lines, so it does not outlast the thing through its file. Sizes get
// five decimals here but two on the page: 1.23456 is shown there as 1.23.
std::vector<std::string> SettingsFileLines(const PictureSettings& s) {
    return {s.Picture, Fixed(s.Width, 5), Fixed(s.Height, 5), s.Description, s.File};
}

// A short file changes only the settings it has lines for; the panel picture stays too when there
// are no lines.
void ReadSettingsFileLines(CalculatorSettings& s, const std::vector<std::string>& lines) {
    if (lines.size() > 0) {
        s.PanelPicture = lines[0];
    }
    if (lines.size() > 1) {
        TakeColour(lines[1], s.MainColour);
    }
    if (lines.size() > 2) {
        TakeColour(lines[2], s.NumberKeysColour);
    }
    if (lines.size() > 3) {
        TakeColour(lines[3], s.OtherKeysColour);
    }
    if (lines.size() > 4) {
        TakeColour(lines[4], s.MemoryKeysColour);
    }
}

// Unlike the calculator's reader, a missing picture line clears the picture, while a missing
// colour line keeps the colour. One line alone sets the face, empties the frame picture and leaves
// both colours.
void ReadSettingsFileLines(ClockSettings& s, const std::vector<std::string>& lines) {
    s.FacePicture = std::string(At(lines, 0));
    s.FramePicture = std::string(At(lines, 1));
    TakeColour(At(lines, 2), s.FrameColour);
    TakeColour(At(lines, 3), s.BackgroundColour);
}

void ReadSettingsFileLines(CalendarSettings& s, const std::vector<std::string>& lines) {
    s.FrontPicture = std::string(At(lines, 0));
}

// The result tells only whether the colour was readable; the picture is replaced either way.
bool ReadSettingsFileLines(ComputerSettings& s, const std::vector<std::string>& lines) {
    const bool colour = TakeColour(At(lines, 0), s.MainColour);
    s.ScreenPicture = std::string(At(lines, 1));
    return colour;
}

// Width and Height are taken separately, so one unreadable size does not stop the other.
void ReadSettingsFileLines(PictureSettings& s, const std::vector<std::string>& lines) {
    s.Picture = std::string(At(lines, 0));
    TakeFloat(At(lines, 1), s.Width);
    TakeFloat(At(lines, 2), s.Height);
    s.Description = std::string(At(lines, 3));
    s.File = std::string(At(lines, 4));
}

// After the title each setting adds three fields: name, value and a number, 8 for a colour and 5
// for a picture. A main colour of 255 gives "main color|255|8".
std::string SettingsPageText(const CalculatorSettings& s) {
    return Cut("Calculator Settings|main color|" + Colour(s.MainColour) + "|8|panel picture|" +
               s.PanelPicture + "|5|num buttons color|" + Colour(s.NumberKeysColour) +
               "|8|other buttons color|" + Colour(s.OtherKeysColour) + "|8|memory buttons color|" +
               Colour(s.MemoryKeysColour) + "|8");
}

std::string SettingsPageText(const ClockSettings& s) {
    return Cut("Clock Settings|Face Picture|" + s.FacePicture + "|5|Frame Picture|" +
               s.FramePicture + "|5|Frame Color|" + Colour(s.FrameColour) + "|8|Backgr Color|" +
               Colour(s.BackgroundColour) + "|8");
}

std::string SettingsPageText(const CalendarSettings& s) {
    return Cut("Calendar Settings|front picture|" + s.FrontPicture + "|5");
}

std::string SettingsPageText(const ComputerSettings& s) {
    return Cut("Computer Settings|main color|" + Colour(s.MainColour) + "|8|screen picture|" +
               s.ScreenPicture + "|5");
}

std::string SettingsPageText(const PictureSettings& s) {
    return Cut("Picture Settings|Select Picture|" + s.Picture + "|5|Width|" + Fixed(s.Width, 2) +
               "|2|Height|" + Fixed(s.Height, 2) + "|2|Describe|" + s.Description + "|3|File|" +
               s.File + "|4|Rotate|" + Fixed(s.Rotate, 2) + "|2");
}

// This follows the page's order, not the file's: the main colour comes first here, the panel
// picture first there.
void TakeSettingsValues(CalculatorSettings& s, const std::vector<std::string>& values) {
    if (values.size() > 0) {
        TakeColour(values[0], s.MainColour);
    }
    if (values.size() > 1) {
        s.PanelPicture = values[1];
    }
    if (values.size() > 2) {
        TakeColour(values[2], s.NumberKeysColour);
    }
    if (values.size() > 3) {
        TakeColour(values[3], s.OtherKeysColour);
    }
    if (values.size() > 4) {
        TakeColour(values[4], s.MemoryKeysColour);
    }
}

// A picture without a value keeps its old name here, whereas the file reader would clear it.
void TakeSettingsValues(ClockSettings& s, const std::vector<std::string>& values) {
    if (values.size() > 0) {
        s.FacePicture = values[0];
    }
    if (values.size() > 1) {
        s.FramePicture = values[1];
    }
    if (values.size() > 2) {
        TakeColour(values[2], s.FrameColour);
    }
    if (values.size() > 3) {
        TakeColour(values[3], s.BackgroundColour);
    }
}

void TakeSettingsValues(CalendarSettings& s, const std::vector<std::string>& values) {
    if (values.size() > 0) {
        s.FrontPicture = values[0];
    }
}

// A true flag means a value arrived and was usable, not that it differs from the old one.
ComputerValuesTaken TakeSettingsValues(ComputerSettings& s,
                                       const std::vector<std::string>& values) {
    ComputerValuesTaken taken;
    if (values.size() > 0) {
        taken.MainColour = TakeColour(values[0], s.MainColour);
    }
    if (values.size() > 1) {
        s.ScreenPicture = values[1];
        taken.ScreenPicture = true;
    }
    return taken;
}

PictureValuesTaken TakeSettingsValues(PictureSettings& s, const std::vector<std::string>& values) {
    PictureValuesTaken taken;
    if (values.size() > 0) {
        s.Picture = values[0];
        taken.Picture = true;
    }
    if (values.size() > 1) {
        taken.Width = TakeFloat(values[1], s.Width);
    }
    if (values.size() > 2) {
        taken.Height = TakeFloat(values[2], s.Height);
    }
    if (values.size() > 3) {
        s.Description = values[3];
        taken.Description = true;
    }
    if (values.size() > 4) {
        s.File = values[4];
        taken.File = true;
    }
    if (values.size() > 5 && TakeFloat(values[5], s.Rotate)) {
        // Keeps the text as it was confirmed: "90" stays "90", where the page would write 90.00.
        // An unreadable value leaves both Rotate and RotateText alone.
        taken.RotateText = values[5];
    }
    return taken;
}

}  // namespace tesmo::runner
