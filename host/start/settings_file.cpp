/*
 * Turns the settings file into Settings fields and back. On reading, the content is split into
 * lines and ApplySettingsLine tries each key against the window rules and the keyword table, so a
 * later line overwrites what an earlier one set. Defaults have to be in place first, because a key
 * that is absent leaves its field alone. On writing, SettingsFileText builds the whole text in
 * memory from the settings and the state at close, and WriteSettings hands it to
 * ReplaceFileContent in one piece.
 */
#include "host/start/settings_file.h"

#include <sys/stat.h>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/message_box.h"
#include "shared/text/number_reading.h"
#include "shared/text/text_helpers.h"
#include "shared/text/text_lines.h"

namespace tesmo {

namespace {

// Plain range tests do not depend on the locale, and a byte above 127 ends the key.
bool IsKeyCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The number a key's value stands for: the first comma-separated piece read as
// a decimal number; 0 when there is none.
double ValueNumber(std::string_view value) {
    const std::vector<TextPiece> pieces = SplitPositions(value, ",");
    if (pieces.empty()) {
        return 0.0;
    }
    // Piece starts count from 1 while substr counts from 0, hence the subtraction.
    return ReadNumber(value.substr(pieces[0].start - 1, pieces[0].length));
}

// Area index named by the key character at position (0-based); nullopt when the
// character is missing or names no kept window.
std::optional<int> WindowNumberAt(std::string_view key, std::size_t position) {
    // Just one digit is looked at: "COORD3" names window 3, "COORD0" names none, and "COORD10"
    // names window 1. The result is therefore 1 to 9, which stays inside the 21 slots of the
    // arrays it indexes.
    if (position >= key.size() || key[position] < '1' || key[position] > '9') {
        return std::nullopt;
    }
    return key[position] - '0';
}

void ApplyCoord(Settings& settings, std::string_view key, std::string_view value) {
    const std::optional<int> n = WindowNumberAt(key, 5);
    if (!n) {
        return;
    }
    // Every non-digit separates, minus signs included, so negatives read as
    // their absolute values; fewer than four numbers leave the frame alone.
    std::string rest(value);
    std::int32_t numbers[4];
    for (std::int32_t& number : numbers) {
        const std::optional<std::int32_t> next = NextUnsigned(rest);
        if (!next) {
            return;
        }
        number = *next;
    }
    settings.WindowRects[*n] = {numbers[0], numbers[1], numbers[2], numbers[3]};
}

void ApplyFullScreen(Settings& settings, std::string_view key, std::string_view value) {
    const std::optional<int> n = WindowNumberAt(key, 4);
    if (n) {
        settings.FullScreenAtStart[*n] = RoundToInt(ValueNumber(value));
    }
}

enum class ValueKind { Text, Integer, Flag };

// A keyword of the file and the setting it fills.
struct KeyRule {
    std::string_view keyword;
    // Decides which of the three member pointers below is set; the other two stay null.
    // ApplySettingsLine follows the pointer without testing it, so rules are best built with Text,
    // Integer and Flag, which keep the pair consistent.
    ValueKind kind;
    std::string Settings::*text = nullptr;
    std::int32_t Settings::*integer = nullptr;
    bool Settings::*flag = nullptr;
};

constexpr KeyRule Text(std::string_view k, std::string Settings::*m) {
    return {k, ValueKind::Text, m, nullptr, nullptr};
}
constexpr KeyRule Integer(std::string_view k, std::int32_t Settings::*m) {
    return {k, ValueKind::Integer, nullptr, m, nullptr};
}
constexpr KeyRule Flag(std::string_view k, bool Settings::*m) {
    return {k, ValueKind::Flag, nullptr, nullptr, m};
}

// Every rule is tried as a prefix of the key. "DIRPIC" is also the start of "DIRPICTURES", so a
// line "DIRPICTURES=/p/" fills both PictureDir and PicturesDir, while "DIRPIC=/p/" fills
// PictureDir alone.
const KeyRule kKeyRules[] = {
    Text("DIRPIC", &Settings::PictureDir),
    Text("DIRDAT", &Settings::DataDir),
    Text("DIRADDFILE", &Settings::AddFileDir),
    Text("DIRPICTURES", &Settings::PicturesDir),
    Text("DIRMODEL", &Settings::ModelDir),
    Text("DIRDISK", &Settings::DiskDir),
    Text("DIRWINAMP", &Settings::PlayerDir),
    Text("SKINID", &Settings::SkinName),
    Integer("BKCLR", &Settings::BackgroundColour),
    Flag("HIDEPANEL1", &Settings::HideCaption),
    Flag("HIDEPANEL2", &Settings::HideObjectsBar),
    Flag("HIDEPANEL3", &Settings::HideScrollBars),
    Integer("BACKOBSHP", &Settings::BackgroundShape),
    Text("BACKOBTXT", &Settings::BackgroundTexture),
    Flag("DEMOCHOB", &Settings::DemoChangesObjects),
    Integer("DEMOTMOB", &Settings::DemoTimePerObject),
    Flag("DEMOHINT", &Settings::DemoHints),
};

std::string Decimal(std::int64_t value) {
    return std::to_string(value);
}

std::string Flag01(bool value) {
    return value ? "1" : "0";
}

// Fixed-point text with the given decimals, independent of the C locale; a
// value that rounds to zero carries no minus sign.
std::string Fixed(double value, int decimals) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // Text longer than the buffer makes to_chars fail: 1e60 with 5 decimals needs 67 characters
    // and is written as "0".
    if (ec != std::errc()) {
        return "0";
    }
    std::string text(buffer, end);
    // For example, -0.000004 with 5 decimals becomes "-0.00000", which holds nothing but "-", "0"
    // and ".", and so loses its sign.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace

void CentreWindowRects(Settings& settings, int screenWidth, int screenHeight) {
    for (WindowFrame& frame : settings.WindowRects) {
        // Half of the side of 300 is taken from the middle of the screen: 1920 by 1080 puts the
        // corner at 960 - 150 = 810 and 540 - 150 = 390. Slot 0 is filled too, though no window
        // uses it.
        frame = {screenWidth / 2 - 150, screenHeight / 2 - 150, 300, 300};
    }
}

void ApplySettingsLine(Settings& settings, std::string_view line) {
    // rest and key are views into this string, so it has to stay alive and unchanged until the
    // rules have run.
    const std::string trimmed = TrimLeadingSpaces(line);
    std::string_view rest = trimmed;
    std::size_t keyEnd = 0;
    // The key ends at the first character that is not a letter, digit or underscore. In "SKINID =
    // blue" it is "SKINID"; the blank before "=" is then skipped along with the sign.
    while (keyEnd < rest.size() && IsKeyCharacter(rest[keyEnd])) {
        ++keyEnd;
    }
    if (keyEnd == 0) {
        return;
    }
    const std::string_view key = rest.substr(0, keyEnd);
    // Everything up to and including the first "=" goes; a line without one
    // has nothing left as its value.
    const std::size_t equals = rest.find('=', keyEnd);
    rest = equals == std::string_view::npos ? std::string_view() : rest.substr(equals + 1);
    const std::string valueText = TrimLeadingSpaces(rest);
    const std::string_view value = valueText;

    if (key.starts_with("COORD")) {
        ApplyCoord(settings, key, value);
    }
    if (key.starts_with("FSCR")) {
        ApplyFullScreen(settings, key, value);
    }
    for (const KeyRule& rule : kKeyRules) {
        if (!key.starts_with(rule.keyword)) {
            continue;
        }
        switch (rule.kind) {
            case ValueKind::Text:
                // A line without "=" still acts here: its value is empty, so the text setting is
                // emptied.
                settings.*rule.text = valueText;
                break;
            case ValueKind::Integer:
                settings.*rule.integer = RoundToInt(ValueNumber(value));
                break;
            case ValueKind::Flag:
                settings.*rule.flag = RoundToInt(ValueNumber(value)) != 0;
                break;
        }
    }
}

SettingsReadResult ReadSettings(Settings& settings, const std::string& path, int screenWidth,
                                int screenHeight) {
    // Done before the file is looked at, so a missing or unreadable file still leaves usable
    // frames, and before the lines are applied, since they may replace them.
    CentreWindowRects(settings, screenWidth, screenHeight);
    struct stat st {};
    // Another stat error falls through to the open, which then decides; st stays zeroed in that
    // case and does not pass for a folder.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        return SettingsReadResult::Missing;
    }
    std::ifstream in(path, std::ios::binary);
    // Opening a folder for reading can succeed on Linux, so the file type is checked as well.
    if (!in || S_ISDIR(st.st_mode)) {
        return SettingsReadResult::Unreadable;
    }
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // Checked before the first line is applied, so a read error halfway through does not leave
    // settings taken from half a file.
    if (in.bad()) {
        return SettingsReadResult::Unreadable;
    }
    for (const std::string& line : SplitLines(content, LoneCarriageReturn::StaysInLine)) {
        ApplySettingsLine(settings, line);
    }
    return SettingsReadResult::Read;
}

SettingsReadResult ReadStartSettings(Settings& settings, const std::string& userDir,
                                     int screenWidth, int screenHeight) {
    SetStartDefaults(settings, userDir);
    const SettingsReadResult result =
        ReadSettings(settings, userDir + kSettingsFileName, screenWidth, screenHeight);
    // Derived last because the file may have changed the skin name. It is also set when the file
    // is missing or unreadable, from the name settings already held.
    settings.SkinDir = SkinDirFor(userDir, settings.SkinName);
    return result;
}

std::string SettingsFileText(const Settings& settings, const SettingsCloseState& state) {
    std::string out;
    auto line = [&out](std::string_view key, const std::string& value) {
        out.append(key).append("=").append(value).append("\r\n");
    };
    const WindowFrame& f = state.window1Frame;
    const std::string frame =
        Decimal(f.left) + "," + Decimal(f.top) + "," + Decimal(f.width) + "," + Decimal(f.height);
    // Reading looks at one digit after "COORD", so the tenth line lands on window 1 again; as all
    // ten carry the same frame, it changes nothing.
    for (int n = 1; n <= 10; ++n) {
        line("COORD" + std::to_string(n), frame);
    }
    for (std::size_t n = 0; n < state.fullScreen.size(); ++n) {
        // The vector counts from 0 and the keys from 1: entry 0 becomes "FSCR1".
        line("FSCR" + std::to_string(n + 1), Flag01(state.fullScreen[n]));
    }
    line("DIRPIC", settings.PictureDir);
    line("DIRDAT", settings.DataDir);
    auto triple = [](const std::array<double, 3>& v) {
        // A position of 1, 2.5 and -3 becomes "1.00000,2.50000,-3.00000".
        return Fixed(v[0], 5) + "," + Fixed(v[1], 5) + "," + Fixed(v[2], 5);
    };
    line("FOCLEN", Fixed(state.focalLength, 3));
    line("CAMPOS", triple(state.cameraPosition));
    line("CAMTARPOS", triple(state.cameraTarget));
    line("SKINID", settings.SkinName);
    line("BKCLR", Decimal(settings.BackgroundColour));
    line("HIDEPANEL1", Flag01(settings.HideCaption));
    line("HIDEPANEL2", Flag01(settings.HideObjectsBar));
    line("HIDEPANEL3", Flag01(settings.HideScrollBars));
    line("BACKOBSHP", Decimal(settings.BackgroundShape));
    line("BACKOBTXT", settings.BackgroundTexture);
    line("DEMOCHOB", Flag01(settings.DemoChangesObjects));
    line("DEMOTMOB", Decimal(settings.DemoTimePerObject));
    line("DEMOHINT", Flag01(settings.DemoHints));
    return out;
}

bool WriteSettings(const Settings& settings, const SettingsCloseState& state,
                   const std::string& path, const platform::MessageBoxHandler& showMessage,
                   const platform::WriteBytesFunction& writeBytes) {
    if (platform::ReplaceFileContent(path, SettingsFileText(settings, state), writeBytes)) {
        return true;
    }
    const std::string message = std::string("Problem writing to ") + kSettingsFileName;
    if (showMessage) {
        showMessage(message, message, platform::MessageBoxButtons::OkCancel,
                    platform::MessageBoxIcon::None);
    } else {
        platform::ShowMessageBox(message, message, platform::MessageBoxButtons::OkCancel);
    }
    return false;
}

}  // namespace tesmo
