/*
 * Shows the local time on the clock model. Set-up and each tick both end in RefreshDisplay, which
 * reads the time, turns the hands and sets the hint, and leaves it to the display object whether
 * the digits need painting.
 */
#include "runner/things/clock_thing.h"

#include <utility>

#include "runner/things/brand_label.h"
#include "runner/things/clock/clock_reading.h"

namespace tesmo::runner {

namespace {

using protocol::PropertyCode;

}  // namespace

ClockThing::ClockThing(std::string runnerDir, std::function<LocalTime()> now)
    : ClockThingBase(std::move(runnerDir)), now_(std::move(now)) {}

void ClockThing::PartListArrived(ThingLink& link, std::string_view partList) {
    ClockThingBase::PartListArrived(link, partList);
    for (const std::string_view name : {"r_hour", "r_min", "r_sec", "diskzad"}) {
        link.SetText(Part(name), PropertyCode::TextOverlay, kPlainOverlay);
    }
    link.SetText(Part("label"), PropertyCode::TextOverlay, kBrandLabelOverlay);
    // Without this, a part list arriving again within the same minute would leave its digits
    // unpainted, as the text would count as already shown.
    display_.Forget();
    RefreshDisplay(link);
}

// The tick count is not used: the time is read afresh, so late or missed ticks do not make the
// clock run slow.
void ClockThing::Tick(ThingLink& link, std::uint32_t) {
    RefreshDisplay(link);
}

void ClockThing::RefreshDisplay(ThingLink& link) {
    // One reading feeds the hands, the hint and the digits, so they cannot disagree.
    const ClockReading reading = ReadClock(now_().Time);
    link.SetNumber(Part("gl_hour"), PropertyCode::PitchAngle,
                   static_cast<float>(reading.HourHandDegrees));
    link.SetNumber(Part("gl_min"), PropertyCode::PitchAngle,
                   static_cast<float>(reading.MinuteHandDegrees));
    link.SetNumber(Part("gl_sec"), PropertyCode::PitchAngle,
                   static_cast<float>(reading.SecondHandDegrees));
    link.SetText(Part("disk"), PropertyCode::HintText, reading.HintText);
    const auto overlay = display_.Refresh(reading.DisplayText,
                                          static_cast<std::uint32_t>(Settings().BackgroundColour));
    if (overlay) {
        link.SetText(Part("digit"), PropertyCode::TextOverlay, *overlay);
    }
}

}  // namespace tesmo::runner
