#pragma once
// The wall clock: once a second its hands turn to the local time and the
// dial's hint shows the time with seconds; the digital display is repainted
// when the minute changes. Clicks and keys do nothing.

#include <functional>
#include <string>

#include "runner/kind_things.h"
#include "runner/things/clock/clock_display.h"
#include "runner/things/thing_services.h"

namespace tesmo::runner {

class ClockThing : public ClockThingBase {
public:
    ClockThing(std::string runnerDir, std::function<LocalTime()> now);

    // Paints the hand bodies, the dial's back and the label, then shows the time.
    void PartListArrived(ThingLink& link, std::string_view partList) override;
    void Tick(ThingLink& link, std::uint32_t ticksSinceStart) override;

protected:
    void ForgetDisplayText() override { display_.Forget(); }
    void RefreshDisplay(ThingLink& link) override;

private:
    std::function<LocalTime()> now_;
    ClockDisplay display_;
};

}  // namespace tesmo::runner
