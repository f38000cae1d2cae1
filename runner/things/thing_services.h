#pragma once
// What the things need from the machine besides the host: the local time, the
// processor's facts, the CD tray, the desktop's settings pages, the desktop
// folder, opening files, chance and the decimal separator, and a way to hand
// off what may block. SystemServices() gives the real ones (all but Offload,
// which the runner gives each thing); tests give their own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/cd_tray.h"
#include "platform/settings_applets.h"
#include "runner/background_work.h"
#include "runner/things/calendar/month_sheet.h"
#include "runner/things/clock/clock_reading.h"

namespace tesmo::runner {

struct LocalTime {
    CalendarDate Date;
    TimeOfDay Time;
};

struct ThingServices {
    // The local date and time now.
    std::function<LocalTime()> Now;
    // The processor's vendor text; nothing without the identification instruction.
    std::function<std::optional<std::string>()> ProcessorVendor;
    // The processor's clock rate in MHz; a call may take a second. Called
    // through Offload, on a worker thread.
    std::function<std::int64_t()> ProcessorClockMhz;
    // Moves the CD tray; false when it did not move. It returns once the
    // drive has answered, which may take seconds: called through Offload, on
    // a worker thread.
    std::function<bool(platform::CdTrayMove)> MoveCdTray;
    // Opens one of the desktop's settings pages.
    std::function<void(platform::SettingsApplet)> OpenSettingsApplet;
    // The user's desktop folder, without a trailing "/".
    std::function<std::string()> DesktopFolder;
    // Opens a file or folder with the user's chosen program.
    std::function<void(const std::string&)> OpenWithShell;
    // True or false, at random.
    std::function<bool()> CoinFlip;
    // The system's decimal separator, which the calculator shows.
    char DecimalSeparator = '.';
    // Runs work that may block off the runner's thread (see OffloadWork).
    // Empty: the work and its reply run at once, in the caller.
    OffloadWork Offload;
};

ThingServices SystemServices();

}  // namespace tesmo::runner
