#pragma once
// The pocket calculator: its keys act when clicked or typed, a clicked key
// goes down until the button is released over the calculator, and the display
// shows the entry or the result.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "runner/kind_things.h"
#include "runner/things/calculator/calculator.h"
#include "runner/things/calculator/calculator_keys.h"

namespace tesmo::runner {

class CalculatorThing : public CalculatorThingBase {
public:
    CalculatorThing(std::string runnerDir, char decimalSeparator);

    // Labels the keys, clears the registers and shows "0".
    void PartListArrived(ThingLink& link, std::string_view partList) override;
    void PartPressed(ThingLink& link, std::int32_t part) override;
    void PartReleased(ThingLink& link, std::int32_t part) override;
    void KeyTyped(ThingLink& link, std::int32_t character) override;
    // The digit keys take their faces from the runner's folder.
    void SkinChanged(ThingLink& link, std::string_view skin) override;

private:
    // The key a clicked part stands for: a key part, or a digit key's rim.
    std::optional<CalculatorKey> KeyOfPart(std::int32_t part) const;
    void ShowDisplay(ThingLink& link);
    void MoveKey(ThingLink& link, int code, float depth);
    void RaiseHeldKey(ThingLink& link);

    std::string runnerDir_;
    Calculator calculator_;
    std::array<std::int32_t, kCalculatorKeyCodes> keyParts_{};
    std::array<std::int32_t, kCalculatorKeyCodes> rimParts_{};
    std::int32_t display_ = 0;
    // Where the keys and rims rest; every key moves from the same two heights.
    float restingKeyY_ = 0;
    float restingRimY_ = 0;
    std::optional<int> heldKey_;
};

}  // namespace tesmo::runner
