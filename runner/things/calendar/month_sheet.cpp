/*
 * Lays out a month by way of day numbers: day 1 becomes a running day count, its remainder by 7
 * gives the weekday column, and the days fill the cells from there. The results depend on the
 * arguments alone.
 */
#include "runner/things/calendar/month_sheet.h"

#include <cassert>

namespace tesmo::runner {
namespace {

// Division rounding towards minus infinity, so that the days before year 0's
// March count back correctly.
std::int64_t FloorDivide(std::int64_t numerator, std::int64_t denominator) {
    // C++ division drops the fraction towards zero, so an inexact quotient below zero comes out
    // one too high: -1 / 100 gives 0 and is lowered to -1.
    std::int64_t quotient = numerator / denominator;
    if (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) {
        --quotient;
    }
    return quotient;
}

std::int64_t FloorModulo(std::int64_t numerator, std::int64_t denominator) {
    // With a positive denominator the result is never negative: -1 modulo 100 gives 99.
    return numerator - FloorDivide(numerator, denominator) * denominator;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

std::int64_t JulianDayNumber(const CalendarDate& date) {
    assert(date.Month >= 1 && date.Month <= 12 && "JulianDayNumber: expected a month 1 to 12");
    // Years start in March, so the leap day ends a year.
    const bool beforeMarch = date.Month <= 2;
    const std::int64_t year = beforeMarch ? date.Year - 1 : date.Year;
    const std::int64_t monthFromMarch = beforeMarch ? date.Month + 9 : date.Month - 3;
    // For 2000-01-01 the year is 1999 and the month 10, so the sum is 1 + 693960 + 36159 + 306 +
    // 1721119 = 2451545.
    return date.Day + FloorDivide(146097 * FloorDivide(year, 100), 4) +
           FloorDivide(1461 * FloorModulo(year, 100), 4) + (153 * monthFromMarch + 2) / 5 + 1721119;
}

int DaysInMonth(int year, int month) {
    assert(month >= 1 && month <= 12 && "DaysInMonth: expected a month 1 to 12");
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int FirstColumnOfMonth(int year, int month) {
    // Julian day numbers modulo 7 count from 0 on a Monday; Sunday is column 1.
    const std::int64_t weekdayFromMonday = FloorModulo(JulianDayNumber({year, month, 1}), 7);
    // 2451545 leaves 5, a Saturday, which becomes column 7; a Sunday leaves 6, which wraps to
    // column 1.
    return static_cast<int>((weekdayFromMonday + 1) % 7) + 1;
}

MonthSheet LayOutMonth(int year, int month, const CalendarDate& today) {
    MonthSheet sheet;
    sheet.Year = year;
    sheet.Month = month;
    sheet.FirstColumn = FirstColumnOfMonth(year, month);
    sheet.DaysInMonth = DaysInMonth(year, month);
    const bool todayInMonth = today.Year == year && today.Month == month;
    for (int day = 1; day <= sheet.DaysInMonth; ++day) {
        // Even a 31-day month starting in column 7 fits: it fills cells 6 to 36 of 0 to 41.
        const int cell = sheet.FirstColumn - 1 + day - 1;
        sheet.CellDays[cell] = day;
        if (todayInMonth && day == today.Day) {
            sheet.TodayCell = cell;
        }
    }
    return sheet;
}

}  // namespace tesmo::runner
