#pragma once
// The desktop computer: labelled with the real processor's maker and clock
// rate, its CD drive door moves the real CD tray, its power button asks the
// session to shut down, and double clicks on the monitor, mouse and keyboard
// open the desktop's settings for them. Its screen shows the screen picture,
// or a snapshot of the real screen when there is none.

#include <cstdint>
#include <string>

#include "runner/kind_things.h"
#include "runner/things/thing_services.h"

namespace tesmo::runner {

class ComputerThing : public ComputerThingBase {
public:
    ComputerThing(std::string runnerDir, ThingServices services);

    // Hints, labels and painted panels. Measuring the clock rate takes about
    // a second.
    void PartListArrived(ThingLink& link, std::string_view partList) override;
    void PartPressed(ThingLink& link, std::int32_t part) override;
    void PartDoubleClicked(ThingLink& link, std::int32_t part) override;
    // Once, two seconds after the thing started: a snapshot of the screen
    // when the screen picture names no file.
    void Tick(ThingLink& link, std::uint32_t ticksSinceStart) override;

    bool TrayOpen() const { return trayOpen_; }

private:
    void MoveTray(ThingLink& link);

    std::string runnerDir_;
    ThingServices services_;
    bool trayOpen_ = false;
    bool screenChecked_ = false;
    float trayRestingX_ = 0;
};

}  // namespace tesmo::runner
