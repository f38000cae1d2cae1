/*
 * Connects a calculator to the parts of its model. An arriving part list fills the tables from key
 * code to part number, sets up the buttons and reads the resting heights; presses, releases and
 * skin changes rely on these, so the list has to come first. A press is looked up as a key,
 * carried out, shown on the display and then shown as movement, with at most one key remembered as
 * held.
 */
#include "runner/things/calculator_thing.h"

#include <utility>

#include "runner/things/brand_label.h"

namespace tesmo::runner {

namespace {

using protocol::PropertyCode;

// How far a pressed key and its rim go down.
constexpr float kPressDepth = 0.06F;

std::size_t Index(int code) {
    return static_cast<std::size_t>(code);
}

}  // namespace

CalculatorThing::CalculatorThing(std::string runnerDir, char decimalSeparator)
    : runnerDir_(std::move(runnerDir)), calculator_(decimalSeparator) {}

void CalculatorThing::PartListArrived(ThingLink& link, std::string_view partList) {
    CalculatorThingBase::PartListArrived(link, partList);
    // Part numbers from an earlier list are dropped, and a key held then is forgotten, not raised,
    // since its number may no longer fit.
    keyParts_.fill(0);
    rimParts_.fill(0);
    heldKey_.reset();
    display_ = Part("indik");
    for (const CalculatorKey key : kCalculatorKeys) {
        const int code = KeyCode(key);
        const std::int32_t keyPart = Part(KeyPartName(key));
        keyParts_[Index(code)] = keyPart;
        if (KeyDigit(key) || code >= KeyCode(CalculatorKey::MemoryAdd)) {
            // Digit and memory keys: the key alone is a button.
            link.SetFlag(keyPart, PropertyCode::ButtonPart, true);
            link.SetText(keyPart, PropertyCode::HintText, KeyHintText(key));
            link.SetText(keyPart, PropertyCode::TextOverlay, KeyOverlayText(key));
            // Recorded though it is no button, since MoveKey moves the rim along with its key and
            // KeyOfPart accepts the rims of digits.
            rimParts_[Index(code)] = Part(RimPartName(key));
        } else {
            const std::int32_t rimPart = Part(RimPartName(key));
            rimParts_[Index(code)] = rimPart;
            link.SetText(keyPart, PropertyCode::TextOverlay, KeyOverlayText(key));
            link.SetFlag(keyPart, PropertyCode::ButtonPart, true);
            link.SetFlag(rimPart, PropertyCode::ButtonPart, true);
            link.SetText(keyPart, PropertyCode::HintText, KeyHintText(key));
        }
        // The root is the last operation key in kCalculatorKeys, so the panel's flag is set after
        // the operation keys and before the memory keys.
        if (key == CalculatorKey::SquareRoot) {
            link.SetFlag(Part("panel"), PropertyCode::Movable, true);
        }
    }
    link.SetText(Part("label"), PropertyCode::TextOverlay, kBrandLabelOverlay);
    // Clear resets the entry and the pending operation but keeps the memory, which therefore
    // survives a new part list.
    calculator_.Press(CalculatorKey::Clear);
    ShowDisplay(link);
    // Key 1 and its rim stand for the others: MoveKey puts every key at heights based on these
    // two, so the model's keys must rest level.
    const int one = KeyCode(CalculatorKey::Digit1);
    restingKeyY_ = link.GetNumber(keyParts_[Index(one)], PropertyCode::PositionY);
    restingRimY_ = link.GetNumber(rimParts_[Index(one)], PropertyCode::PositionY);
}

std::optional<CalculatorKey> CalculatorThing::KeyOfPart(std::int32_t part) const {
    // 0 marks an empty table entry, so without this test part 0 would match a key that has no
    // part.
    if (part == 0) {
        return std::nullopt;
    }
    for (const CalculatorKey key : kCalculatorKeys) {
        const int code = KeyCode(key);
        if (keyParts_[Index(code)] == part || (RimActs(key) && rimParts_[Index(code)] == part)) {
            return key;
        }
    }
    return std::nullopt;
}

void CalculatorThing::PartPressed(ThingLink& link, std::int32_t part) {
    const std::optional<CalculatorKey> key = KeyOfPart(part);
    if (key) {
        calculator_.Press(*key);
    }
    ShowDisplay(link);
    // A key still down (its release came over empty space) comes up first, so
    // no key is left down for good.
    RaiseHeldKey(link);
    // A click on a key's rim works the key but does not move it.
    if (key && keyParts_[Index(KeyCode(*key))] == part) {
        heldKey_ = KeyCode(*key);
        MoveKey(link, *heldKey_, kPressDepth);
    }
}

// Whichever part the release names, the held key comes up, so letting go over another part still
// raises it.
void CalculatorThing::PartReleased(ThingLink& link, std::int32_t) {
    RaiseHeldKey(link);
}

void CalculatorThing::KeyTyped(ThingLink& link, std::int32_t character) {
    // Escape clears, as the "C" key does.
    constexpr std::int32_t kEscape = 27;
    if (calculator_.TypeCharacter(character == kEscape ? 'C' : character)) {
        ShowDisplay(link);
    }
}

void CalculatorThing::SkinChanged(ThingLink& link, std::string_view) {
    for (int digit = 0; digit <= 9; ++digit) {
        // The directory is joined on without a separator, so runnerDir_ must end with one; digit 7
        // uses "ko_k7.bmp".
        link.SetText(keyParts_[Index(KeyCode(DigitKey(digit)))], PropertyCode::TexturePicture,
                     runnerDir_ + "ko_k" + std::to_string(digit) + ".bmp");
    }
}

void CalculatorThing::ShowDisplay(ThingLink& link) {
    link.SetText(display_, PropertyCode::TextOverlay, DisplayOverlayText(calculator_.Display()));
    link.SetText(display_, PropertyCode::HintText, calculator_.Display());
}

// Heights are worked out from the resting ones, so repeated moves do not add up: a key resting at
// 1.00 goes to 0.94 when pressed and back to 1.00 at depth 0.
void CalculatorThing::MoveKey(ThingLink& link, int code, float depth) {
    link.SetNumber(keyParts_[Index(code)], PropertyCode::PositionY, restingKeyY_ - depth);
    link.SetNumber(rimParts_[Index(code)], PropertyCode::PositionY, restingRimY_ - depth);
}

void CalculatorThing::RaiseHeldKey(ThingLink& link) {
    if (heldKey_) {
        MoveKey(link, *heldKey_, 0.0F);
        heldKey_.reset();
    }
}

}  // namespace tesmo::runner
