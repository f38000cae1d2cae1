#pragma once
// The desktop computer: labelled with the real processor's maker and clock
// rate, its CD drive door moves the real CD tray, its power button asks the
// session to shut down, and double clicks on the monitor, mouse and keyboard
// open the desktop's settings for them. Its screen shows the screen picture,
// or a snapshot of the real screen when there is none.
//
// Measuring the clock rate and moving the tray can each take seconds; both
// run off the runner's thread (ThingServices::Offload), and the thing shows
// their outcome once it is known.

#include <cstdint>
#include <functional>
#include <string>

#include "runner/kind_things.h"
#include "runner/things/thing_services.h"

namespace tesmo::runner {

class ComputerThing : public ComputerThingBase {
public:
    ComputerThing(std::string runnerDir, ThingServices services);

    // Hints, labels and painted panels. The clock-rate label follows once
    // the rate is measured.
    void PartListArrived(ThingLink& link, std::string_view partList) override;
    void PartPressed(ThingLink& link, std::int32_t part) override;
    void PartDoubleClicked(ThingLink& link, std::int32_t part) override;
    // Once, two seconds after the thing started: a snapshot of the screen
    // when the screen picture names no file.
    void Tick(ThingLink& link, std::uint32_t ticksSinceStart) override;

    bool TrayOpen() const { return trayOpen_; }
    // True from a click on the drive until the drive has answered; clicks
    // meanwhile are ignored.
    bool TrayMoving() const { return trayMoving_; }

private:
    void MoveTray(ThingLink& link);
    void Offload(ThingLink& link, std::function<void()> job, std::function<void(ThingLink&)> reply);

    std::string runnerDir_;
    ThingServices services_;
    bool trayOpen_ = false;
    bool trayMoving_ = false;
    bool screenChecked_ = false;
    float trayRestingX_ = 0;
};

}  // namespace tesmo::runner
