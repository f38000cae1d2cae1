/*
 * Carries out what each kind of thing does to its model when settings arrive. Both ways in, the
 * settings file and the settings page, first update settings_ and then send the model what it
 * needs through the ThingLink. Parts are looked up by name in the list kept by ModelThing, so the
 * part list has to arrive before any of this has a visible effect. The calculator and clock send
 * their whole look again on each page, while the computer and picture send only what the page
 * brought.
 */
#include "runner/kind_things.h"

#include <array>

#include "runner/find_part.h"
#include "shared/protocol/paint_script_request.h"
#include "shared/text/path_checks.h"

namespace tesmo::runner {

namespace {

using protocol::PropertyCode;

// The plain look of the computer's screen when it shows no picture.
constexpr std::string_view kPlainScreenOverlay =
    " |>x:50|y:100|fn:Arial|fs:40|ft:b|bt:z|bc:16626589|bd:9257769";

}  // namespace

// The text is copied because the view need not outlive the call. A later list replaces the former
// one whole.
void ModelThing::PartListArrived(ThingLink&, std::string_view partList) {
    partList_ = std::string(partList);
}

// Searched afresh on each call, so a number is never kept across a change of part list.
std::int32_t ModelThing::Part(std::string_view name) const {
    return FindPart(partList_, name);
}

// Calculator

std::vector<std::string> CalculatorThingBase::SettingsFileLines() const {
    return runner::SettingsFileLines(settings_);
}

void CalculatorThingBase::SettingsFileLoaded(ThingLink& link,
                                             const std::vector<std::string>& lines) {
    ReadSettingsFileLines(settings_, lines);
    // The lines have already been read into settings_ here; with three or fewer, only the sending
    // of the look is left out.
    if (lines.size() < 4) {
        return;
    }
    ApplyLook(link);
}

std::string CalculatorThingBase::SettingsPage() const {
    return SettingsPageText(settings_);
}

void CalculatorThingBase::SettingsApplied(ThingLink& link, const std::vector<std::string>& values) {
    TakeSettingsValues(settings_, values);
    // The look is sent whole, whichever values the page changed.
    ApplyLook(link);
}

void CalculatorThingBase::ApplyLook(ThingLink& link) {
    // The casing takes the colour over its own grey surface, so it stays a
    // shade darker than the keys whatever the colour. A picture, generated
    // ones included, only ever fills the framed insert in the lid: spread over
    // the whole casing it would read as stains.
    link.SetPartColour(Part("drag"), settings_.MainColour);
    link.SetPartColour(Part("lid"), settings_.MainColour);
    // The picture goes out under the name in the settings; unlike the clock's pictures it is not
    // resolved through the host first.
    link.SetText(Part("panel"), PropertyCode::TexturePicture, settings_.PanelPicture);
    ColourKeys(link);
}

// Each key is looked up under two prefixes, so the digit 7 colours "k7" and "r7". With 24 keys,
// two parts each and two requests a part, one call sends 96 synchronous requests.
void CalculatorThingBase::ColourKeys(ThingLink& link) {
    for (char digit = '0'; digit <= '9'; ++digit) {
        link.SetPartColour(Part(std::string("k") + digit), settings_.NumberKeysColour);
        link.SetPartColour(Part(std::string("r") + digit), settings_.NumberKeysColour);
    }
    static constexpr std::array<std::string_view, 9> kOtherKeys = {
        "plus", "minus", "mul", "div", "res", "tk", "neg", "prc", "sqrt"};
    for (const std::string_view word : kOtherKeys) {
        link.SetPartColour(Part("k_" + std::string(word)), settings_.OtherKeysColour);
        link.SetPartColour(Part("r_" + std::string(word)), settings_.OtherKeysColour);
    }
    for (char number = '1'; number <= '5'; ++number) {
        link.SetPartColour(Part(std::string("km") + number), settings_.MemoryKeysColour);
        link.SetPartColour(Part(std::string("rm") + number), settings_.MemoryKeysColour);
    }
}

// Clock

std::vector<std::string> ClockThingBase::SettingsFileLines() const {
    return runner::SettingsFileLines(settings_);
}

void ClockThingBase::SettingsFileLoaded(ThingLink& link, const std::vector<std::string>& lines) {
    ReadSettingsFileLines(settings_, lines);
    // Only forgotten, not repainted: after a file the display waits for its next refresh, whereas
    // SettingsApplied refreshes at once.
    ForgetDisplayText();
    ApplyLook(link);
}

std::string ClockThingBase::SettingsPage() const {
    return SettingsPageText(settings_);
}

void ClockThingBase::SettingsApplied(ThingLink& link, const std::vector<std::string>& values) {
    TakeSettingsValues(settings_, values);
    ApplyLook(link);
    // Forgetting comes before refreshing, so that a display which skips text it already shows
    // still paints under the new settings.
    ForgetDisplayText();
    RefreshDisplay(link);
}

// An existing picture gives "ppr1=no;ppr2=yes;ppr3=no"; a missing one changes only the last value
// to yes.
std::string ClockFaceScriptParameters(bool facePictureExists) {
    return std::string("ppr1=no;ppr2=yes;") + (facePictureExists ? "ppr3=no" : "ppr3=yes");
}

void ClockThingBase::ApplyLook(ThingLink& link) {
    // The frame keeps its own silver surface under the frame colour; the
    // frame picture goes into the flat ring between frame and dial, where it
    // is seen as a picture behind a ring-shaped window rather than wrapped
    // round the frame's tube.
    const std::string frame = link.ResolvePictureName(settings_.FramePicture);
    link.SetText(Part("inlay"), PropertyCode::TexturePicture, frame);
    link.SetPartColour(Part("obod"), settings_.FrameColour);
    // The name is resolved first because both the existence check and the script need the file
    // itself. The script's path is runnerDir_ joined directly to "clockT1r.dat", so the folder
    // must already end in a separator.
    const std::string face = link.ResolvePictureName(settings_.FacePicture);
    // The script draws its own face when the picture is missing (ppr3).
    const protocol::PaintScriptRequest request{runnerDir_ + "clockT1r.dat", face,
                                               ClockFaceScriptParameters(RegularFileExists(face))};
    link.Host().PaintScriptFile(link.Object(), Part("disk"),
                                protocol::BuildPaintScriptText(request));
}

// Calendar

std::vector<std::string> CalendarThingBase::SettingsFileLines() const {
    return runner::SettingsFileLines(settings_);
}

void CalendarThingBase::SettingsFileLoaded(ThingLink& link, const std::vector<std::string>& lines) {
    ReadSettingsFileLines(settings_, lines);
    // Sent after every file, whatever the reading returned, so the model shows the picture now
    // held in settings_.
    link.SetText(Part("kart"), PropertyCode::TexturePicture, settings_.FrontPicture);
}

std::string CalendarThingBase::SettingsPage() const {
    return SettingsPageText(settings_);
}

void CalendarThingBase::SettingsApplied(ThingLink& link, const std::vector<std::string>& values) {
    TakeSettingsValues(settings_, values);
    // An empty list of values sends nothing; any other list sends the picture again, changed or
    // not.
    if (!values.empty()) {
        link.SetText(Part("kart"), PropertyCode::TexturePicture, settings_.FrontPicture);
    }
}

// Computer

std::vector<std::string> ComputerThingBase::SettingsFileLines() const {
    return runner::SettingsFileLines(settings_);
}

void ComputerThingBase::SettingsFileLoaded(ThingLink& link, const std::vector<std::string>& lines) {
    // The colour is sent only when the reading reports success. The screen is renewed either way,
    // so it falls back to the plain look when no picture file can be found.
    if (ReadSettingsFileLines(settings_, lines)) {
        ColourParts(link);
    }
    ShowScreenPicture(link);
}

std::string ComputerThingBase::SettingsPage() const {
    return SettingsPageText(settings_);
}

void ComputerThingBase::SettingsApplied(ThingLink& link, const std::vector<std::string>& values) {
    // The result tells which values the page really brought, which spares the 38 colour requests
    // of ColourParts when only the screen picture came.
    const ComputerValuesTaken taken = TakeSettingsValues(settings_, values);
    if (taken.MainColour) {
        ColourParts(link);
    }
    if (taken.ScreenPicture) {
        ShowScreenPicture(link);
    }
}

void ComputerThingBase::ColourParts(ThingLink& link) {
    static constexpr std::array<std::string_view, 19> kColouredParts = {
        "box",     "kbox",    "dpad",  "door",  "cdface", "kmonit", "pmonit2",
        "pmonit1", "pmonit3", "din1",  "din2",  "pdin1",  "pdin2",  "keyb",
        "rkeyb",   "pkeyb",   "mouse", "kdin1", "kdin2"};
    for (const std::string_view name : kColouredParts) {
        link.SetPartColour(Part(name), settings_.MainColour);
    }
}

void ComputerThingBase::ShowScreenPicture(ThingLink& link) {
    const std::string screen = link.ResolvePictureName(settings_.ScreenPicture);
    // An empty answer from the host, meaning no such picture, fails this test just as a missing
    // file does.
    if (RegularFileExists(screen)) {
        link.SetText(Part("disp"), PropertyCode::TexturePicture, screen);
    } else {
        ShowPlainScreen(link);
    }
}

void ComputerThingBase::ShowPlainScreen(ThingLink& link) {
    link.SetText(Part("disp"), PropertyCode::TextOverlay, kPlainScreenOverlay);
}

// Picture

void PictureThingBase::PartListArrived(ThingLink& link, std::string_view partList) {
    // The base must store the list first, or the lookups of "drag" below would use the old one.
    ModelThing::PartListArrived(link, partList);
    // A new part list sets the size back in settings_ as well as on the model, so both agree until
    // a settings file or page brings another size.
    settings_.Width = 3.0F;
    settings_.Height = 3.0F;
    link.SetNumber(Part("drag"), PropertyCode::Dimension1, settings_.Width);
    link.SetNumber(Part("drag"), PropertyCode::Dimension2, settings_.Height);
}

std::vector<std::string> PictureThingBase::SettingsFileLines() const {
    return runner::SettingsFileLines(settings_);
}

void PictureThingBase::SettingsFileLoaded(ThingLink& link, const std::vector<std::string>& lines) {
    ReadSettingsFileLines(settings_, lines);
    // Looked up once for the four requests below, which are sent in full whatever the file
    // contained.
    const std::int32_t drag = Part("drag");
    link.SetText(drag, PropertyCode::TexturePicture, settings_.Picture);
    link.SetNumber(drag, PropertyCode::Dimension1, settings_.Width);
    link.SetNumber(drag, PropertyCode::Dimension2, settings_.Height);
    link.SetText(drag, PropertyCode::HintText, settings_.Description);
}

std::string PictureThingBase::SettingsPage() const {
    return SettingsPageText(settings_);
}

void PictureThingBase::SettingsApplied(ThingLink& link, const std::vector<std::string>& values) {
    const PictureValuesTaken taken = TakeSettingsValues(settings_, values);
    const std::int32_t drag = Part("drag");
    if (taken.Picture) {
        link.SetText(drag, PropertyCode::TexturePicture, settings_.Picture);
    }
    if (taken.Width) {
        link.SetNumber(drag, PropertyCode::Dimension1, settings_.Width);
    }
    if (taken.Height) {
        link.SetNumber(drag, PropertyCode::Dimension2, settings_.Height);
    }
    if (taken.Description) {
        link.SetText(drag, PropertyCode::HintText, settings_.Description);
    }
    // The text is taken from the page's values and not from settings_. A text of "5" is sent as
    // the motion "rys:5".
    if (taken.RotateText) {
        link.SetText(drag, PropertyCode::Motion, "rys:" + *taken.RotateText);
    }
}

std::unique_ptr<Thing> MakeKindThing(ThingKind kind, const std::string& runnerDir) {
    // The switch has no default, so a compiler can warn about a kind left out here. A value
    // outside the enumeration reaches the last return and gives a calculator.
    switch (kind) {
        case ThingKind::Calculator:
            return std::make_unique<CalculatorThingBase>();
        case ThingKind::Picture:
            return std::make_unique<PictureThingBase>();
        case ThingKind::Clock:
            return std::make_unique<ClockThingBase>(runnerDir);
        case ThingKind::Desktop:
            return std::make_unique<DesktopThingBase>();
        case ThingKind::Calendar:
            return std::make_unique<CalendarThingBase>();
        case ThingKind::Computer:
            return std::make_unique<ComputerThingBase>();
    }
    return std::make_unique<CalculatorThingBase>();
}

}  // namespace tesmo::runner
