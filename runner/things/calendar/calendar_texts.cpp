/*
 * Builds the text overlays of the calendar, each made of the words to show, then "|>" and a run of
 * settings parted by "|". The captions and headings take their words from the name tables, so they
 * need the same ranges of month and column.
 */
#include "runner/things/calendar/calendar_texts.h"

#include <cassert>

namespace tesmo::runner {

std::string EnglishMonthName(int month) {
    assert(month >= 1 && month <= 12 && "EnglishMonthName: expected a month 1 to 12");
    static const char* const kNames[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    // The index is taken straight from the month, so callers must keep to 1 to 12: month 12 reads
    // entry 11, "December".
    return kNames[month - 1];
}

std::string EnglishWeekdayName(int column) {
    assert(column >= 1 && column <= 7 && "EnglishWeekdayName: expected a column 1 to 7");
    static const char* const kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
    return kNames[column - 1];
}

std::string MonthCaptionOverlay(int month) {
    return EnglishMonthName(month) +
           "|>fn:Arial|fs:40|x:200|y:48|fc:0|ft:b|fa:c|bt:zf|bc:16777215|sh:2";
}

std::string YearCaptionOverlay(int year) {
    return std::to_string(year) +
           "|>fn:Arial|fs:40|x:97|y:41|fc:0|ft:b|fa:c|bt:zf|bc:16777215|sh:2";
}

std::string WeekdayHeadingOverlay(int column) {
    return EnglishWeekdayName(column) +
           "|>fn:Arial|fs:46|x:229|y:49|fc:0|ft:bi|fa:c|bt:z|bc:16777215|sh:2";
}

std::string DayCellOverlay(int day) {
    // An empty cell still gets its settings, only with no text before them.
    const std::string number = day > 0 ? std::to_string(day) : std::string();
    return number + "|>fn:Arial|fs:46|x:53|y:46|fc:0|ft:b|bt:zf|fa:c|bc:16777215|bd:16768703|sh:2";
}

std::string UpArrowOverlay() {
    // The backslash is doubled only for C++; the painted text is one slash and one backslash.
    return "/\\|>x:40|y:48|fn:Arial|fs:40|ft:b|fa:c|bt:f|sh:3";
}

std::string DownArrowOverlay() {
    return "\\/|>x:40|y:48|fn:Arial|fs:40|ft:b|fa:c|bt:f|sh:3";
}

}  // namespace tesmo::runner
