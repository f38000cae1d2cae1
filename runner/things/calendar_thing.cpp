/*
 * Runs the calendar model: the part list sets up the fixed texts and the shown month, and a press
 * on an arrow button pages that month and redraws the sheet. The part list must come first, since
 * it fills in the cell parts, the shown month and the resting position that the later calls use.
 * One button at a time is remembered as held, so that a release can bring it out again.
 */
#include "runner/things/calendar_thing.h"

#include <cstdio>
#include <string>
#include <utility>

#include "runner/things/calendar/calendar_texts.h"

namespace tesmo::runner {

namespace {

using protocol::PropertyCode;

// How far a pressed arrow button goes in.
constexpr float kPressDepth = 0.02F;

// "d01" to "d42" for the day cells, "n01" to "n07" for the headings.
std::string NumberedName(char prefix, int number) {
    char name[8];
    std::snprintf(name, sizeof name, "%c%02d", prefix, number);
    return name;
}

}  // namespace

// The clock is asked again at each redraw, so the today marker follows the date even though the
// shown month does not.
CalendarThing::CalendarThing(std::function<LocalTime()> now) : now_(std::move(now)) {}

void CalendarThing::PartListArrived(ThingLink& link, std::string_view partList) {
    CalendarThingBase::PartListArrived(link, partList);
    const struct {
        const char* part;
        const char* hint;
    } hints[] = {
        {"kart", "picture"},     {"mn_up", "next month"}, {"month", "month"},
        {"yr_dn", "prev year"},  {"year", "year"},        {"yr_up", "next year"},
        {"mn_dn", "prev month"},
    };
    for (const auto& hint : hints) {
        link.SetText(Part(hint.part), PropertyCode::HintText, hint.hint);
    }
    // Cells count from 0, as in CellDays, while the part names count from 1: cell 0 is "d01".
    for (int cell = 0; cell < kSheetCells; ++cell) {
        cells_[static_cast<std::size_t>(cell)] = Part(NumberedName('d', cell + 1));
    }
    for (int column = 1; column <= kSheetColumns; ++column) {
        link.SetText(Part(NumberedName('n', column)), PropertyCode::TextOverlay,
                     WeekdayHeadingOverlay(column));
    }
    // This must come before DrawMonth, which uses the shown month without checking that there is
    // one. A new part list also brings the calendar back to the current month.
    shown_.emplace(now_().Date);
    DrawMonth(link);
    link.SetText(Part("mn_up"), PropertyCode::TextOverlay, UpArrowOverlay());
    link.SetText(Part("mn_dn"), PropertyCode::TextOverlay, DownArrowOverlay());
    link.SetText(Part("yr_up"), PropertyCode::TextOverlay, UpArrowOverlay());
    link.SetText(Part("yr_dn"), PropertyCode::TextOverlay, DownArrowOverlay());
    // The position of one button serves for all four. Presses and releases set positions worked
    // out from it, not from where a button is now, so repeated presses cannot make a button drift.
    restingZ_ = link.GetNumber(Part("mn_up"), PropertyCode::PositionZ);
    heldButton_ = 0;
}

void CalendarThing::PartPressed(ThingLink& link, std::int32_t part) {
    if (!shown_ || part == 0) {
        return;
    }
    if (part == Part("mn_up")) {
        shown_->NextMonth();
    } else if (part == Part("mn_dn")) {
        shown_->PreviousMonth();
    } else if (part == Part("yr_up")) {
        shown_->NextYear();
    } else if (part == Part("yr_dn")) {
        shown_->PreviousYear();
    } else {
        // Other parts neither page the calendar nor disturb the held button.
        return;
    }
    // A button still in (released over empty space) comes out first.
    if (heldButton_ != 0 && heldButton_ != part) {
        link.SetNumber(heldButton_, PropertyCode::PositionZ, restingZ_);
    }
    heldButton_ = part;
    link.SetNumber(part, PropertyCode::PositionZ, restingZ_ - kPressDepth);
    DrawMonth(link);
}

void CalendarThing::PartReleased(ThingLink& link, std::int32_t) {
    // The part of the release is ignored: the held button comes out even if the mouse has moved to
    // another part.
    if (heldButton_ != 0) {
        link.SetNumber(heldButton_, PropertyCode::PositionZ, restingZ_);
        heldButton_ = 0;
    }
}

void CalendarThing::DrawMonth(ThingLink& link) {
    link.SetText(Part("month"), PropertyCode::TextOverlay, MonthCaptionOverlay(shown_->Month()));
    link.SetText(Part("year"), PropertyCode::TextOverlay, YearCaptionOverlay(shown_->Year()));
    const MonthSheet sheet = shown_->Sheet(now_().Date);
    const std::int32_t marker = Part("tek");
    // The marker is hidden first because a month without today never reaches the step that places
    // and shows it.
    link.SetFlag(marker, PropertyCode::Visible, false);
    for (int cell = 0; cell < kSheetCells; ++cell) {
        const std::int32_t part = cells_[static_cast<std::size_t>(cell)];
        const int day = sheet.CellDays[static_cast<std::size_t>(cell)];
        // An empty TodayCell equals no cell number, so no separate check is needed.
        if (sheet.TodayCell == cell) {
            const float x = link.GetNumber(part, PropertyCode::PositionX);
            const float y = link.GetNumber(part, PropertyCode::PositionY);
            link.SetNumber(marker, PropertyCode::PositionX, x);
            link.SetNumber(marker, PropertyCode::PositionY, y);
            link.SetFlag(marker, PropertyCode::Visible, true);
        }
        // Empty cells are painted too, which clears the number left from the month shown before.
        link.SetText(part, PropertyCode::TextOverlay, DayCellOverlay(day));
        link.SetFlag(part, PropertyCode::Visible, day != 0);
    }
}

}  // namespace tesmo::runner
