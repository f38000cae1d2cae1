#pragma once
// The month sheet of the desk calendar: which of its 6 by 7 day cells show
// which day, and which cell is today. Rows run Sunday to Saturday.

#include <array>
#include <cstdint>
#include <optional>

namespace tesmo::runner {

// A day of the Gregorian calendar; month 1 to 12, day 1 to 31. Years from 0 on.
struct CalendarDate {
    int Year = 0;
    int Month = 1;
    int Day = 1;
};

inline constexpr int kSheetRows = 6;
inline constexpr int kSheetColumns = 7;
inline constexpr int kSheetCells = kSheetRows * kSheetColumns;

struct MonthSheet {
    int Year = 0;
    int Month = 1;
    // The column of day 1: 1 for a Sunday to 7 for a Saturday.
    int FirstColumn = 1;
    int DaysInMonth = 0;
    // The day each cell shows, row by row; 0 for an empty cell.
    std::array<int, kSheetCells> CellDays{};
    // The index into CellDays of today's cell, when today lies in this month.
    std::optional<int> TodayCell;
};

// The Julian day number of a date in the Gregorian calendar (2000-01-01 is
// 2451545).
std::int64_t JulianDayNumber(const CalendarDate& date);

// 28 to 31, by the Gregorian leap-year rules.
int DaysInMonth(int year, int month);

// The weekday column of day 1 of the month: 1 for a Sunday to 7 for a Saturday.
int FirstColumnOfMonth(int year, int month);

// Lays out the month; today decides the today cell.
MonthSheet LayOutMonth(int year, int month, const CalendarDate& today);

}  // namespace tesmo::runner
