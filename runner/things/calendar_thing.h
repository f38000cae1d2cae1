#pragma once
// The desk calendar: a month sheet with captions and a today marker, and
// four arrow buttons that page through months and years.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "runner/kind_things.h"
#include "runner/things/calendar/calendar_month.h"
#include "runner/things/calendar/month_sheet.h"
#include "runner/things/thing_services.h"

namespace tesmo::runner {

class CalendarThing : public CalendarThingBase {
public:
    explicit CalendarThing(std::function<LocalTime()> now);

    // Hints, headings and arrows; shows the current month.
    void PartListArrived(ThingLink& link, std::string_view partList) override;
    // The arrow buttons page and go down until released.
    void PartPressed(ThingLink& link, std::int32_t part) override;
    void PartReleased(ThingLink& link, std::int32_t part) override;

private:
    void DrawMonth(ThingLink& link);

    std::function<LocalTime()> now_;
    std::optional<CalendarMonth> shown_;
    std::array<std::int32_t, kSheetCells> cells_{};
    // Where the arrow buttons rest, and the one held down.
    float restingZ_ = 0;
    std::int32_t heldButton_ = 0;
};

}  // namespace tesmo::runner
