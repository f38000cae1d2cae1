/*
 * Fills a ThingServices with functions that reach the real machine through the C library, the
 * platform calls and Qt's locale. Most work waits until a service is called; the decimal separator
 * and the random source are set up at once, so a later locale change does not alter the separator
 * already stored.
 */
#include <QLocale>

#include <ctime>
#include <memory>

#include "platform/desktop.h"
#include "platform/processor.h"
#include "platform/shell.h"
#include "runner/things/thing_services.h"
#include "shared/text/random_text.h"

namespace tesmo::runner {

namespace {

LocalTime LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalTime time;
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    time.Date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    time.Time = {local.tm_hour, local.tm_min, local.tm_sec};
    return time;
}

// The locale's separator when it is one byte; the calculator's texts are
// 8-bit.
char SystemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.front().unicode() < 0x80) {
        return static_cast<char>(point.front().unicode());
    }
    return '.';
}

}  // namespace

ThingServices SystemServices() {
    ThingServices services;
    services.Now = LocalTimeNow;
    services.ProcessorVendor = platform::ProcessorVendorText;
    services.ProcessorClockMhz = platform::ProcessorClockMhz;
    services.MoveCdTray = platform::MoveCdTray;
    services.OpenSettingsApplet = [](platform::SettingsApplet applet) {
        platform::OpenSettingsApplet(applet);
    };
    services.DesktopFolder = platform::DesktopFolder;
    services.OpenWithShell = [](const std::string& path) { platform::ShellOpen(path); };
    // The lambda holds the source by shared pointer, so copies of the services draw from one
    // sequence instead of each repeating the same flips.
    services.CoinFlip = [random = std::make_shared<RandomSource>(FreshRandomSource())] {
        return std::uniform_int_distribution<int>(0, 1)(*random) == 1;
    };
    services.DecimalSeparator = SystemDecimalSeparator();
    return services;
}

}  // namespace tesmo::runner
