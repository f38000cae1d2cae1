#pragma once
// The calculator's keys: their codes, the names of their model parts, the
// texts painted on them and the typed characters that stand for them.

#include <optional>
#include <string>

namespace tesmo::runner {

// A key of the calculator. The value is the key's code, which indexes the
// runner's tables of key and rim part numbers (codes 0 to 49; codes without a
// key hold no part).
enum class CalculatorKey {
    Digit0 = 0,
    Digit1 = 1,
    Digit2 = 2,
    Digit3 = 3,
    Digit4 = 4,
    Digit5 = 5,
    Digit6 = 6,
    Digit7 = 7,
    Digit8 = 8,
    Digit9 = 9,
    Plus = 21,
    Minus = 22,
    Multiply = 23,
    Divide = 24,
    DecimalPoint = 25,
    Equals = 26,
    Clear = 27,
    ChangeSign = 28,
    Percent = 29,
    SquareRoot = 30,
    MemoryAdd = 31,
    MemorySubtract = 32,
    MemoryRecall = 33,
    MemoryStore = 34,
    MemoryClear = 35,
};

// Number of codes the key and rim tables hold.
inline constexpr int kCalculatorKeyCodes = 50;

// Every key, digits first, then the operation keys in the order the model sets
// them up (plus, minus, mul, div, res, clr, tk, neg, prc, sqrt), then M+ to MC.
inline constexpr CalculatorKey kCalculatorKeys[] = {
    CalculatorKey::Digit0,         CalculatorKey::Digit1,       CalculatorKey::Digit2,
    CalculatorKey::Digit3,         CalculatorKey::Digit4,       CalculatorKey::Digit5,
    CalculatorKey::Digit6,         CalculatorKey::Digit7,       CalculatorKey::Digit8,
    CalculatorKey::Digit9,         CalculatorKey::Plus,         CalculatorKey::Minus,
    CalculatorKey::Multiply,       CalculatorKey::Divide,       CalculatorKey::Equals,
    CalculatorKey::Clear,          CalculatorKey::DecimalPoint, CalculatorKey::ChangeSign,
    CalculatorKey::Percent,        CalculatorKey::SquareRoot,   CalculatorKey::MemoryAdd,
    CalculatorKey::MemorySubtract, CalculatorKey::MemoryRecall, CalculatorKey::MemoryStore,
    CalculatorKey::MemoryClear,
};

constexpr int KeyCode(CalculatorKey key) {
    return static_cast<int>(key);
}

// The key with this code, or nothing when no key has it.
std::optional<CalculatorKey> KeyForCode(int code);

// The key of a digit 0 to 9.
CalculatorKey DigitKey(int digit);

// The digit of a digit key, or nothing for the other keys.
std::optional<int> KeyDigit(CalculatorKey key);

// The key a character typed in the scene stands for: "0" to "9", Enter
// (character 13) and "=" for equals, "*", "+", "-", "/", "." (whatever the
// system's decimal separator is) and "C" or "c" for Clear. Other characters
// stand for no key.
std::optional<CalculatorKey> KeyForTypedCharacter(int character);

// Names of the model parts of a key: "k7" and "r7" for a digit, "k_plus" and
// "r_plus" for an operation, "km1" and "rm1" for a memory key.
std::string KeyPartName(CalculatorKey key);
std::string RimPartName(CalculatorKey key);

// Whether a click on the key's rim acts like a click on the key. Only the
// digit keys' rims do.
bool RimActs(CalculatorKey key);

// The hint text shown for the key.
std::string KeyHintText(CalculatorKey key);

// The text overlay painted on the key: its symbol in the Symbol font (digits
// and operations) or its name in Arial (memory keys); Clear is white on red.
std::string KeyOverlayText(CalculatorKey key);

// The text overlay of the display part for a display text.
std::string DisplayOverlayText(const std::string& display);

}  // namespace tesmo::runner
