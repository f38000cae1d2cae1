/*
 * Steps a year and month pair forwards and backwards, wrapping between December and January and
 * never going below year 0. The day of the given date is dropped.
 */
#include "runner/things/calendar/calendar_month.h"

#include <cassert>

namespace tesmo::runner {

CalendarMonth::CalendarMonth(const CalendarDate& shown) : year_(shown.Year), month_(shown.Month) {
    assert(year_ >= 0 && month_ >= 1 && month_ <= 12 &&
           "CalendarMonth: expected a year from 0 on and a month 1 to 12");
}

void CalendarMonth::NextMonth() {
    if (month_ == 12) {
        month_ = 1;
        ++year_;
    } else {
        ++month_;
    }
}

void CalendarMonth::PreviousMonth() {
    if (month_ > 1) {
        --month_;
    } else if (year_ > 0) {
        // January 2024 goes back to December 2023.
        month_ = 12;
        --year_;
    }
}

void CalendarMonth::NextYear() {
    ++year_;
}

void CalendarMonth::PreviousYear() {
    if (year_ > 0) {
        --year_;
    }
}

}  // namespace tesmo::runner
