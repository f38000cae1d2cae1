/*
 * Turns a time of day into hand angles and texts, without keeping any state.
 */
#include "runner/things/clock/clock_reading.h"

#include <cassert>
#include <cstdio>

namespace tesmo::runner {

ClockReading ReadClock(const TimeOfDay& time) {
    assert(time.Hour >= 0 && time.Hour <= 23 && time.Minute >= 0 && time.Minute <= 59 &&
           time.Second >= 0 && time.Second <= 60 &&
           "ReadClock: expected hour 0-23, minute 0-59, second 0-60");
    ClockReading reading;
    // At 15:30 this is 3 * 30 + 30 * 0.5 = 105 degrees; the seconds do not move the hour hand.
    reading.HourHandDegrees = (time.Hour % 12) * 30 + time.Minute * 0.5;
    reading.MinuteHandDegrees = time.Minute * 6;
    // A leap second, 60, gives 360 degrees, a full turn.
    reading.SecondHandDegrees = time.Second * 6;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", time.Hour, time.Minute, time.Second);
    reading.HintText = text;
    std::snprintf(text, sizeof text, "%d:%02d", time.Hour, time.Minute);
    reading.DisplayText = text;
    return reading;
}

}  // namespace tesmo::runner
