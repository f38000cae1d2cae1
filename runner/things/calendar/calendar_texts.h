#pragma once
// The texts painted on the calendar: captions, weekday headings, day cells and
// the arrow buttons, each as a text overlay.

#include <string>

namespace tesmo::runner {

// "January" to "December" for months 1 to 12.
std::string EnglishMonthName(int month);

// "Sunday" to "Saturday" for columns 1 to 7.
std::string EnglishWeekdayName(int column);

std::string MonthCaptionOverlay(int month);
std::string YearCaptionOverlay(int year);
std::string WeekdayHeadingOverlay(int column);

// day 0 paints an empty cell.
std::string DayCellOverlay(int day);

// The arrows of the next-month and next-year buttons, and of the
// previous-month and previous-year buttons.
std::string UpArrowOverlay();
std::string DownArrowOverlay();

}  // namespace tesmo::runner
