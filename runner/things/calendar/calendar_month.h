#pragma once
// The month a calendar shows, and its paging by month and by year. The shown
// month stays put until the user pages; it does not follow the date.

#include "runner/things/calendar/month_sheet.h"

namespace tesmo::runner {

class CalendarMonth {
public:
    // Shows the month of the given date (the current date when the calendar
    // is set up).
    explicit CalendarMonth(const CalendarDate& shown);

    int Year() const { return year_; }
    int Month() const { return month_; }

    // After December comes January of the next year.
    void NextMonth();
    // Before January comes December of the year before. Year 0 is the first
    // the calendar shows: paging back from its January stays there.
    void PreviousMonth();
    void NextYear();
    // Stays at year 0.
    void PreviousYear();

    // The sheet of the shown month; today decides the today cell.
    MonthSheet Sheet(const CalendarDate& today) const { return LayOutMonth(year_, month_, today); }

private:
    int year_;
    int month_;
};

}  // namespace tesmo::runner
