/*
 * Picks the class for a kind and hands it only what its constructor takes: the clock and calendar
 * get the time source, the desktop and computer a copy of the whole service set.
 */
#include "runner/things/make_thing.h"

#include "runner/things/calculator_thing.h"
#include "runner/things/calendar_thing.h"
#include "runner/things/clock_thing.h"
#include "runner/things/computer_thing.h"
#include "runner/things/desktop_thing.h"
#include "runner/things/picture_thing.h"

namespace tesmo::runner {

std::unique_ptr<Thing> MakeThing(ThingKind kind, const std::string& runnerDir,
                                 const ThingServices& services) {
    switch (kind) {
        case ThingKind::Calculator:
            // Leaves the switch for the return at the end, which also catches a value outside the
            // listed kinds, so the caller gets a thing and not null.
            break;
        case ThingKind::Picture:
            return std::make_unique<PictureThing>(runnerDir);
        case ThingKind::Clock:
            return std::make_unique<ClockThing>(runnerDir, services.Now);
        case ThingKind::Desktop:
            return std::make_unique<DesktopThing>(services);
        case ThingKind::Calendar:
            return std::make_unique<CalendarThing>(services.Now);
        case ThingKind::Computer:
            return std::make_unique<ComputerThing>(runnerDir, services);
    }
    return std::make_unique<CalculatorThing>(runnerDir, services.DecimalSeparator);
}

}  // namespace tesmo::runner
