#pragma once
// What the wall clock shows at a time of day: the angles of its three hands,
// the time with seconds for the dial's hint, and the hours and minutes for the
// digital display. The time is given; nothing here reads the real clock.

#include <string>

namespace tesmo::runner {

// A local time of day: hour 0 to 23, minute 0 to 59, second 0 to 59 (60 for a
// leap second).
struct TimeOfDay {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

struct ClockReading {
    // Pitch angles of the hands, in degrees. The hands move in whole-second
    // steps: the hour hand half a degree a minute, the minute hand six degrees
    // a minute, the second hand six degrees a second.
    double HourHandDegrees = 0;
    double MinuteHandDegrees = 0;
    double SecondHandDegrees = 0;
    // "12:30:15": hours without a leading zero, minutes and seconds with two digits.
    std::string HintText;
    // "12:30": the digital display.
    std::string DisplayText;
};

ClockReading ReadClock(const TimeOfDay& time);

}  // namespace tesmo::runner
