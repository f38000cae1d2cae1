// The calendar's month sheet and its paging: the weekday of day 1, the length
// of months, the today cell, and turning months and years.

#include <gtest/gtest.h>

#include "runner/things/calendar/calendar_month.h"
#include "runner/things/calendar/calendar_texts.h"
#include "runner/things/calendar/month_sheet.h"

namespace tesmo::runner {
namespace {

// A date for "today" that lies in none of the months laid out below, for tests in which the today
// cell plays no part.
constexpr CalendarDate kFarAway{1500, 6, 1};

// The index of the last cell that shows a number.
int LastNumberedCell(const MonthSheet& sheet) {
    // Stays -1 when no cell has a number. The loop runs to the end without stopping, so that the
    // last numbered cell wins even if there were a gap.
    int last = -1;
    for (int cell = 0; cell < kSheetCells; ++cell) {
        if (sheet.CellDays[cell] != 0) {
            last = cell;
        }
    }
    return last;
}

// The two dates in year 0 are 60 days apart, 31 for January and 29 for February, so they fail if
// the leap day is lost. January and February are the delicate months, since they are counted as
// the end of the year before.
TEST(MonthSheet, JulianDayNumbers) {
    const struct {
        const char* name;
        CalendarDate date;
        std::int64_t julianDay;
    } cases[] = {
        {"TwoThousandNewYear", {2000, 1, 1}, 2451545},
        {"ModifiedJulianEpoch", {1858, 11, 17}, 2400001},
        {"FebruaryCountsFromYearBefore", {2004, 2, 1}, 2453037},
        // Year 0 is a leap year before year 1's 1721426.
        {"YearZeroJanuary", {0, 1, 1}, 1721060},
        {"YearZeroMarch", {0, 3, 1}, 1721120},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JulianDayNumber(c.date), c.julianDay) << c.name;
    }
}

TEST(MonthSheet, FirstColumnAndLastDay) {
    const struct {
        const char* name;
        int year;
        int month;
        int firstColumn;  // 1 Sunday .. 7 Saturday
        int lastDay;
    } cases[] = {
        {"LeapFebruaryStartingSunday", 2004, 2, 1, 29},
        {"FebruaryStartingSaturday", 2003, 2, 7, 28},
        {"ThirtyOneDaysFromSaturday", 2000, 1, 7, 31},
        {"CenturyIsNoLeapYear", 1900, 2, 5, 28},
        {"FourHundredthYearIsLeap", 2000, 2, 3, 29},
        {"LaterCenturyIsNoLeapYear", 2100, 2, 2, 28},
        {"ThirtyDayMonth", 2009, 11, 1, 30},
        // Years before March of year 0 would count back wrongly with
        // divisions that round towards zero.
        {"YearZeroJanuary", 0, 1, 7, 31},
        {"YearZeroFebruaryIsLeap", 0, 2, 3, 29},
    };
    for (const auto& c : cases) {
        const MonthSheet sheet = LayOutMonth(c.year, c.month, kFarAway);
        EXPECT_EQ(sheet.FirstColumn, c.firstColumn) << c.name;
        EXPECT_EQ(sheet.DaysInMonth, c.lastDay) << c.name;
        // Day 1 sits in the first row at its column, and the days follow on
        // without a gap up to the last day.
        const int first = c.firstColumn - 1;
        for (int cell = 0; cell < kSheetCells; ++cell) {
            // Turns a cell's index back into a day. For February 2003, starting in column 7, first
            // is 6: cell 6 gives day 1, cell 33 gives day 28, and cell 34 gives 29, which is past
            // the end and so expected as 0, a blank cell.
            const int day = cell - first + 1;
            const int expected = day >= 1 && day <= c.lastDay ? day : 0;
            // One shifted day would make nearly every later cell wrong too, so the test stops at
            // the first.
            ASSERT_EQ(sheet.CellDays[cell], expected) << c.name << " cell " << cell;
        }
    }
}

TEST(MonthSheet, ThirtyOneDaysFromSaturdayReachTheSixthRow) {
    const MonthSheet sheet = LayOutMonth(2000, 1, kFarAway);
    EXPECT_EQ(LastNumberedCell(sheet), 36);  // the 37th cell: row 6, column 2
    // Cells are counted from 0 along the rows, so the division gives the row, also from 0: 36 / 7
    // is 5, the sixth row. A sheet of only five rows would lose days 30 and 31.
    EXPECT_EQ(LastNumberedCell(sheet) / kSheetColumns, 5);
}

TEST(MonthSheet, TodayCellOnlyInTodaysMonthAndYear) {
    // February 2004 begins on a Sunday, so day 1 is cell 0 and the 15th is cell 14.
    const CalendarDate today{2004, 2, 15};
    const struct {
        const char* name;
        int year;
        int month;
        std::optional<int> todayCell;
    } cases[] = {
        {"TodaysMonth", 2004, 2, 14},  // Sunday of the third row
        {"SameMonthOtherYear", 2003, 2, std::nullopt},
        {"NextMonth", 2004, 3, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayOutMonth(c.year, c.month, today).TodayCell, c.todayCell) << c.name;
    }
    // The leap day can be today as well, and it sits in the last numbered cell.
    EXPECT_EQ(LayOutMonth(2004, 2, {2004, 2, 29}).TodayCell, 28);
}

// Paging changes only the month and year shown. From January 31 the next month is February, not
// March, although February has no day 31. Year 0 is the lower end: a step back that would leave it
// changes nothing, so January of year 0 stays January and does not wrap to December.
TEST(CalendarMonth, Paging) {
    enum class Turn { NextMonth, PreviousMonth, NextYear, PreviousYear };
    const struct {
        const char* name;
        CalendarDate shown;
        Turn turn;
        int year;
        int month;
    } cases[] = {
        {"NextMonthAcrossNewYear", {2009, 12, 5}, Turn::NextMonth, 2010, 1},
        {"PreviousMonthAcrossNewYear", {2010, 1, 5}, Turn::PreviousMonth, 2009, 12},
        {"NextMonthWithinYear", {2010, 1, 31}, Turn::NextMonth, 2010, 2},
        {"PreviousMonthWithinYear", {2010, 3, 31}, Turn::PreviousMonth, 2010, 2},
        {"NextYearKeepsMonth", {2009, 12, 5}, Turn::NextYear, 2010, 12},
        {"PreviousYearKeepsMonth", {2010, 1, 5}, Turn::PreviousYear, 2009, 1},
        {"PreviousYearStopsAtZero", {0, 5, 1}, Turn::PreviousYear, 0, 5},
        {"PreviousMonthStopsAtFirstMonthOfYearZero", {0, 1, 1}, Turn::PreviousMonth, 0, 1},
    };
    for (const auto& c : cases) {
        // Each case starts from its own calendar, since a turn changes the month it shows.
        CalendarMonth calendar(c.shown);
        switch (c.turn) {
            case Turn::NextMonth:
                calendar.NextMonth();
                break;
            case Turn::PreviousMonth:
                calendar.PreviousMonth();
                break;
            case Turn::NextYear:
                calendar.NextYear();
                break;
            case Turn::PreviousYear:
                calendar.PreviousYear();
                break;
        }
        EXPECT_EQ(calendar.Year(), c.year) << c.name;
        EXPECT_EQ(calendar.Month(), c.month) << c.name;
    }
}

TEST(CalendarMonth, SheetFollowsPagesAndToday) {
    CalendarMonth calendar({2009, 12, 24});
    const CalendarDate today{2009, 12, 24};
    // Tuesday is the third column, so day 1 is cell 2 and the 24th lies 23 cells further, at 25.
    EXPECT_EQ(calendar.Sheet(today).TodayCell, 2 + 23);  // December 2009 starts on a Tuesday
    calendar.NextMonth();
    const MonthSheet january = calendar.Sheet(today);
    EXPECT_EQ(january.Year, 2010);
    EXPECT_EQ(january.Month, 1);
    EXPECT_EQ(january.FirstColumn, 6);
    EXPECT_EQ(january.TodayCell, std::nullopt);
    // Today is passed in with each call, so the mark goes away on January's sheet and comes back
    // at the same cell when the page returns to December.
    calendar.PreviousMonth();
    EXPECT_EQ(calendar.Sheet(today).TodayCell, 25);
}

TEST(CalendarTexts, CaptionsAndCells) {
    EXPECT_EQ(MonthCaptionOverlay(2),
              "February|>fn:Arial|fs:40|x:200|y:48|fc:0|ft:b|fa:c|bt:zf|bc:16777215|sh:2");
    EXPECT_EQ(YearCaptionOverlay(2004),
              "2004|>fn:Arial|fs:40|x:97|y:41|fc:0|ft:b|fa:c|bt:zf|bc:16777215|sh:2");
    // Weekdays are numbered like FirstColumn, from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(WeekdayHeadingOverlay(7),
              "Saturday|>fn:Arial|fs:46|x:229|y:49|fc:0|ft:bi|fa:c|bt:z|bc:16777215|sh:2");
    EXPECT_EQ(DayCellOverlay(29),
              "29|>fn:Arial|fs:46|x:53|y:46|fc:0|ft:b|bt:zf|fa:c|bc:16777215|bd:16768703|sh:2");
    // Day 0, the mark of a blank cell, gives an empty text with the same settings as a numbered
    // day, not the figure 0.
    EXPECT_EQ(DayCellOverlay(0),
              "|>fn:Arial|fs:46|x:53|y:46|fc:0|ft:b|bt:zf|fa:c|bc:16777215|bd:16768703|sh:2");
    // Each backslash is doubled for the compiler, so both arrows are just two characters long.
    EXPECT_EQ(UpArrowOverlay(), "/\\|>x:40|y:48|fn:Arial|fs:40|ft:b|fa:c|bt:f|sh:3");
    EXPECT_EQ(DownArrowOverlay(), "\\/|>x:40|y:48|fn:Arial|fs:40|ft:b|fa:c|bt:f|sh:3");
}

}  // namespace
}  // namespace tesmo::runner
