// The wall clock at given times: hand angles, the hint with seconds, the
// digital display and when it is repainted.

#include <gtest/gtest.h>

#include "runner/kind_things.h"
#include "runner/things/clock/clock_display.h"
#include "runner/things/clock/clock_reading.h"

namespace tesmo::runner {
namespace {

// The hour hand turns 30 degrees an hour, from twelve, plus half a degree a minute: 9:07 gives 270
// + 3.5 = 273.5. Seconds move only the second hand, so at 23:59:59 the minute hand stays at 59 * 6
// = 354.
TEST(ClockReading, HandsAndTexts) {
    const struct {
        const char* name;
        TimeOfDay time;
        double hour;
        double minute;
        double second;
        const char* hint;
        const char* display;
    } cases[] = {
        {"NoonHalfPastHourHandFromTwelve", {12, 30, 15}, 15, 180, 90, "12:30:15", "12:30"},
        {"MidnightHourWithoutLeadingZero", {0, 5, 0}, 2.5, 30, 0, "0:05:00", "0:05"},
        {"LastSecondOfDay", {23, 59, 59}, 359.5, 354, 354, "23:59:59", "23:59"},
        {"MorningTwoDigitMinutesAndSeconds", {9, 7, 3}, 273.5, 42, 18, "9:07:03", "9:07"},
        {"AfternoonCountsFromTwelve", {13, 0, 0}, 30, 0, 0, "13:00:00", "13:00"},
    };
    for (const auto& c : cases) {
        const ClockReading reading = ReadClock(c.time);
        EXPECT_DOUBLE_EQ(reading.HourHandDegrees, c.hour) << c.name;
        EXPECT_DOUBLE_EQ(reading.MinuteHandDegrees, c.minute) << c.name;
        EXPECT_DOUBLE_EQ(reading.SecondHandDegrees, c.second) << c.name;
        EXPECT_EQ(reading.HintText, c.hint) << c.name;
        EXPECT_EQ(reading.DisplayText, c.display) << c.name;
    }
}

TEST(ClockDisplay, RepaintsOnlyWhenTheMinuteChanges) {
    constexpr std::uint32_t kBackground = 16765606;
    ClockDisplay display;
    // A fresh display remembers no text, so the first call returns the overlay to paint. Its text
    // starts with a space, and the background colour ends it as "bd:".
    EXPECT_EQ(display.Refresh(ReadClock({12, 30, 15}).DisplayText, kBackground),
              " 12:30|>fn:Arial|fs:44|x:115|y:44|fc:0|ft:b|fa:c|bt:zf|bc:15921906|bd:16765606");
    // The reading's display text has no seconds, so 12:30:16 gives "12:30" again and nullopt means
    // nothing to paint.
    EXPECT_EQ(display.Refresh(ReadClock({12, 30, 16}).DisplayText, kBackground), std::nullopt);
    EXPECT_NE(display.Refresh(ReadClock({12, 31, 0}).DisplayText, kBackground), std::nullopt);
}

// After a settings change the display forgets its text, so a new background
// colour shows at once instead of at the next minute.
TEST(ClockDisplay, ForgettingRepaintsWithTheNewBackground) {
    ClockDisplay display;
    ASSERT_NE(display.Refresh("12:30", 16765606), std::nullopt);
    // Only the text is compared. A different colour alone returns nullopt, which is why Forget has
    // to come before the next call.
    EXPECT_EQ(display.Refresh("12:30", 255), std::nullopt);
    display.Forget();
    EXPECT_EQ(display.Refresh("12:30", 255),
              " 12:30|>fn:Arial|fs:44|x:115|y:44|fc:0|ft:b|fa:c|bt:zf|bc:15921906|bd:255");
}

TEST(ClockDisplay, FaceScriptDrawsItsOwnBackgroundWithoutAPicture) {
    // The flag tells whether there is a picture; it changes ppr3 alone, and the other two
    // parameters stay fixed.
    EXPECT_EQ(ClockFaceScriptParameters(true), "ppr1=no;ppr2=yes;ppr3=no");
    EXPECT_EQ(ClockFaceScriptParameters(false), "ppr1=no;ppr2=yes;ppr3=yes");
}

}  // namespace
}  // namespace tesmo::runner
