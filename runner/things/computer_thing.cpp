/*
 * Links the computer model to the real machine: the part list sets up hints, labels and painted
 * panels, clicks move the CD tray or open the shutdown dialog, and double clicks open settings
 * applets. Measuring the clock rate and moving the tray go through Offload as a job and a reply.
 * The job does the slow work and leaves its result in a shared value; the reply reads it and
 * changes the model. The part list must come first, because it records the tray's resting
 * position.
 */
#include "runner/things/computer_thing.h"

#include <memory>
#include <utility>
#include <vector>

#include "runner/things/brand_label.h"
#include "runner/things/computer/computer_labels.h"
#include "shared/protocol/paint_script_request.h"
#include "shared/text/path_checks.h"

namespace tesmo::runner {

namespace {

using protocol::PropertyCode;

// How far the tray slides out when it opens.
constexpr float kTrayTravel = 2.0F;
// The screen is checked once the host had this long to paint the screen picture.
constexpr std::uint32_t kScreenCheckDelayMs = 2000;

constexpr std::string_view kDriveLabelOverlay = "     cd-rom     |>x:90|y:48|fn:Arial|fa:c|fs:34";

constexpr std::string_view kCdHint = " Click to CD-ROM open/close";
constexpr std::string_view kPowerHint = " System shutdown dialog";
constexpr std::string_view kDisplayHint = "Double click to  Display properties";
constexpr std::string_view kMouseHint = "Double click to  Mouse properties";
constexpr std::string_view kKeyboardHint = "Double click to  Keyboard properties";

}  // namespace

ComputerThing::ComputerThing(std::string runnerDir, ThingServices services)
    : runnerDir_(std::move(runnerDir)), services_(std::move(services)) {}

void ComputerThing::PartListArrived(ThingLink& link, std::string_view partList) {
    ComputerThingBase::PartListArrived(link, partList);
    // A new part list starts the model over, so the screen check is due once more.
    screenChecked_ = false;
    const struct {
        const char* part;
        std::string_view hint;
    } buttons[] = {
        {"door", kCdHint},        {"cdface", kCdHint},   {"power", kPowerHint},
        {"disp", kDisplayHint},   {"mouse", kMouseHint}, {"keyb", kKeyboardHint},
        {"rkeyb", kKeyboardHint},
    };
    for (const auto& button : buttons) {
        link.SetFlag(Part(button.part), PropertyCode::ButtonPart, true);
        link.SetText(Part(button.part), PropertyCode::HintText, button.hint);
    }
    link.SetFlag(Part("padmv"), PropertyCode::Visible, false);
    link.SetFlag(Part("padmn"), PropertyCode::Visible, false);
    // The model starts with its tray in, whatever the real drive is doing; the first click
    // therefore asks it to open.
    trayOpen_ = false;
    for (const std::string_view name : {"box", "kmonit", "pmonit1", "pmonit2", "pmonit3"}) {
        link.SetText(Part(name), PropertyCode::TextOverlay, kPlainOverlay);
    }
    link.SetText(Part("cpu"), PropertyCode::TextOverlay,
                 ProcessorLabelOverlay(ProcessorMakerWord(services_.ProcessorVendor())));
    // The first measurement of a boot takes a second: the host is not kept
    // waiting for the rest of the set-up, nor the user for the model.
    const auto megahertz = std::make_shared<std::int64_t>(0);
    // The job holds copies of the measuring function and the shared result, and nothing of this
    // object or the link. The result has to be shared because the job and the reply may both run
    // after this method has returned.
    Offload(
        link, [megahertz, measure = services_.ProcessorClockMhz] { *megahertz = measure(); },
        [this, megahertz](ThingLink& later) {
            later.SetText(Part("mhz"), PropertyCode::TextOverlay,
                          ClockRateLabelOverlay(*megahertz));
        });
    link.SetText(Part("disk"), PropertyCode::TextOverlay, kDriveLabelOverlay);
    // Read while the tray is in: both tray positions are worked out from this value.
    trayRestingX_ = link.GetNumber(Part("dpad"), PropertyCode::PositionX);
    const struct {
        const char* script;
        const char* part;
    } panels[] = {
        {"kboxr.dat", "kbox"},
        {"keybr.dat", "rkeyb"},
        {"kdinr.dat", "kdin1"},
        {"kdinr.dat", "kdin2"},
    };
    // The script names are joined straight onto the folder, so runnerDir_ has to end with a path
    // separator. The two kdin parts share one script.
    for (const auto& panel : panels) {
        link.Host().PaintScriptFile(
            link.Object(), Part(panel.part),
            protocol::BuildPaintScriptText({runnerDir_ + panel.script, "", ""}));
    }
    ShowPlainScreen(link);
    // The drive face is drawn only where the painted panels are shipped;
    // otherwise it keeps the model's own texture.
    if (RegularFileExists(runnerDir_ + "keybr.dat")) {
        const std::vector<std::string> driveFace = {"size:210,50", "rect:0,0,210,50",
                                                    "rect:171,36,198,44", "fcircle:25,41,5"};
        link.Host().PaintScriptText(link.Object(), Part("cdface"), driveFace);
    }
}

void ComputerThing::PartPressed(ThingLink& link, std::int32_t part) {
    if (part == 0) {
        return;
    }
    if (part == Part("door") || part == Part("cdface")) {
        MoveTray(link);
    } else if (part == Part("power")) {
        link.Host().ShowShutdownDialog();
    }
}

void ComputerThing::MoveTray(ThingLink& link) {
    // A second move while the drive works on the first would be asked for
    // the same way again, and the drawer would end up out of step.
    if (trayMoving_) {
        return;
    }
    // This must be set before Offload is called. Without an offload service the reply runs inside
    // that call and clears the flag; setting it afterwards would block every later move.
    trayMoving_ = true;
    // The direction is settled at the click, and trayOpen_ changes only once the drive has done
    // the move.
    const platform::CdTrayMove move =
        trayOpen_ ? platform::CdTrayMove::Close : platform::CdTrayMove::Open;
    const auto moved = std::make_shared<bool>(false);
    Offload(
        link, [moved, moveTray = services_.MoveCdTray, move] { *moved = moveTray(move); },
        [this, moved](ThingLink& later) {
            trayMoving_ = false;
            // After a failed move the model stays as it was, so the next click asks for the same
            // move again.
            if (!*moved) {
                return;
            }
            trayOpen_ = !trayOpen_;
            // The position is set outright rather than shifted: a tray resting at 1.5 opens to 3.5
            // and closes to exactly 1.5.
            later.SetNumber(Part("dpad"), PropertyCode::PositionX,
                            trayOpen_ ? trayRestingX_ + kTrayTravel : trayRestingX_);
        });
}

void ComputerThing::Offload(ThingLink& link, std::function<void()> job,
                            std::function<void(ThingLink&)> reply) {
    // With no service to hand the work to, the job and its reply run here, one after the other,
    // and are finished when this returns. Callers must work both ways: their own state has to be
    // ready before the call, and the reply must use the link it is given, not the caller's.
    if (!services_.Offload) {
        job();
        reply(link);
        return;
    }
    services_.Offload(*this, std::move(job), std::move(reply));
}

// The display, the mouse and the two keyboard parts each lead to a settings applet; double clicks
// on other parts do nothing.
void ComputerThing::PartDoubleClicked(ThingLink&, std::int32_t part) {
    if (part == 0) {
        return;
    }
    if (part == Part("disp")) {
        services_.OpenSettingsApplet(platform::SettingsApplet::Display);
    } else if (part == Part("mouse")) {
        services_.OpenSettingsApplet(platform::SettingsApplet::Mouse);
    } else if (part == Part("keyb") || part == Part("rkeyb")) {
        services_.OpenSettingsApplet(platform::SettingsApplet::Keyboard);
    }
}

void ComputerThing::Tick(ThingLink& link, std::uint32_t ticksSinceStart) {
    // The check waits for more than the delay: at 2000 it still holds off, at 2001 it runs.
    if (screenChecked_ || ticksSinceStart <= kScreenCheckDelayMs) {
        return;
    }
    // Set whatever the outcome, so the file is looked up once for each part list and not on every
    // tick.
    screenChecked_ = true;
    // The snapshot stands in only when the resolved picture name leads to no regular file;
    // otherwise the screen is left alone.
    if (!RegularFileExists(link.ResolvePictureName(Settings().ScreenPicture))) {
        link.SetText(Part("disp"), PropertyCode::ScreenSnapshot, "");
    }
}

}  // namespace tesmo::runner
