/*
 * Turns keys into the names and texts that belong to them, and codes or typed characters back into
 * keys. Digits are worked out from their codes, memory part names from their place in the code
 * range, and the rest comes from one table. Symbol and PartName test for digits first because the
 * table has no rows for them.
 */
#include "runner/things/calculator/calculator_keys.h"

#include <cassert>

namespace tesmo::runner {
namespace {

// What tells one key from another on the model and on screen.
struct KeyLook {
    CalculatorKey key;
    const char* word;    // after "k_" / "r_"; empty for digit and memory keys
    const char* symbol;  // painted on the key (Symbol font bytes for Clear and root)
    const char* hint;    // empty: a space, the symbol, a space
};

// Rows are found by key, so their order is free apart from the first, which LookOf falls back on.
// A new key that is not a digit needs a row here.
constexpr KeyLook kOperationAndMemoryKeys[] = {
    {CalculatorKey::Plus, "plus", "+", " + "},
    {CalculatorKey::Minus, "minus", "-", " - "},
    {CalculatorKey::Multiply, "mul", "*", " * "},
    {CalculatorKey::Divide, "div", "/", " / "},
    {CalculatorKey::DecimalPoint, "tk", ".", "point"},
    {CalculatorKey::Equals, "res", "=", " Result "},
    {CalculatorKey::Clear, "clr", "\xD3", "Clear"},  // a circled C in the Symbol font
    {CalculatorKey::ChangeSign, "neg", "/-/", " Negative "},
    {CalculatorKey::Percent, "prc", "%", " Percents "},
    {CalculatorKey::SquareRoot, "sqrt", "\xD6", " Square root "},  // a root sign
    {CalculatorKey::MemoryAdd, "", "M+", ""},
    {CalculatorKey::MemorySubtract, "", "M-", ""},
    {CalculatorKey::MemoryRecall, "", "MR", ""},
    {CalculatorKey::MemoryStore, "", "MS", ""},
    {CalculatorKey::MemoryClear, "", "MC", ""},
};

// With assertions compiled out, a key without a row gets the plus row, so the reference stays
// valid.
const KeyLook& LookOf(CalculatorKey key) {
    for (const KeyLook& look : kOperationAndMemoryKeys) {
        if (look.key == key) {
            return look;
        }
    }
    assert(false && "LookOf: expected an operation or memory key");
    return kOperationAndMemoryKeys[0];
}

bool IsMemoryKey(CalculatorKey key) {
    return key >= CalculatorKey::MemoryAdd && key <= CalculatorKey::MemoryClear;
}

// Relies on the memory codes being consecutive. M+ is 31 - 31 + 1 = 1 and MC is 35 - 31 + 1 = 5,
// so the number fits the one character PartName gives it.
int MemoryKeyNumber(CalculatorKey key) {
    return KeyCode(key) - KeyCode(CalculatorKey::MemoryAdd) + 1;
}

std::string Symbol(CalculatorKey key) {
    if (const std::optional<int> digit = KeyDigit(key)) {
        return std::string(1, static_cast<char>('0' + *digit));
    }
    return LookOf(key).symbol;
}

std::string PartName(CalculatorKey key, char prefix) {
    if (const std::optional<int> digit = KeyDigit(key)) {
        return std::string{prefix, static_cast<char>('0' + *digit)};
    }
    if (IsMemoryKey(key)) {
        return std::string{prefix, 'm', static_cast<char>('0' + MemoryKeyNumber(key))};
    }
    // Braces build a string of these two characters; parentheses would select the constructor that
    // takes a count and a character.
    return std::string{prefix, '_'} + LookOf(key).word;
}

}  // namespace

// Compares with the real keys instead of casting, because the codes have gaps: 15 lies between
// Digit9 and Plus and yields nothing.
std::optional<CalculatorKey> KeyForCode(int code) {
    for (CalculatorKey key : kCalculatorKeys) {
        if (KeyCode(key) == code) {
            return key;
        }
    }
    return std::nullopt;
}

CalculatorKey DigitKey(int digit) {
    assert(digit >= 0 && digit <= 9 && "DigitKey: expected a digit 0 to 9");
    return static_cast<CalculatorKey>(digit);
}

std::optional<int> KeyDigit(CalculatorKey key) {
    if (key >= CalculatorKey::Digit0 && key <= CalculatorKey::Digit9) {
        return KeyCode(key);
    }
    return std::nullopt;
}

std::optional<CalculatorKey> KeyForTypedCharacter(int character) {
    constexpr int kEnter = 13;
    if (character >= '0' && character <= '9') {
        return DigitKey(character - '0');
    }
    switch (character) {
        case kEnter:
        case '=':
            return CalculatorKey::Equals;
        case '*':
            return CalculatorKey::Multiply;
        case '+':
            return CalculatorKey::Plus;
        case '-':
            return CalculatorKey::Minus;
        case '/':
            return CalculatorKey::Divide;
        case '.':
            return CalculatorKey::DecimalPoint;
        case 'C':
        case 'c':
            return CalculatorKey::Clear;
        default:
            return std::nullopt;
    }
}

std::string KeyPartName(CalculatorKey key) {
    return PartName(key, 'k');
}

std::string RimPartName(CalculatorKey key) {
    return PartName(key, 'r');
}

bool RimActs(CalculatorKey key) {
    return KeyDigit(key).has_value();
}

// Digit and memory hints are built from the symbol, as " 7 " or " M+ ", so the memory rows can
// leave their hint empty.
std::string KeyHintText(CalculatorKey key) {
    if (KeyDigit(key) || IsMemoryKey(key)) {
        return " " + Symbol(key) + " ";
    }
    return LookOf(key).hint;
}

std::string KeyOverlayText(CalculatorKey key) {
    if (IsMemoryKey(key)) {
        return Symbol(key) +
               "|>x:48|y:40|fn:Arial|fs:36|ft:b|fa:c|sh:1|bt:z|bc:16777215|bd:12632256";
    }
    std::string text =
        Symbol(key) + "|>x:48|y:48|fn:Symbol|fs:46|ft:b|fa:c|sh:1|bt:z|bc:16777215|bd:12632256";
    // The suffix repeats bt and bc, so the text for Clear carries both twice, with the red last.
    // That red is 50 * 65536 + 50 * 256 + 250 = 3289850.
    if (key == CalculatorKey::Clear) {
        // White on red (red 250, green 50, blue 50).
        text += "|fc:16777215|bt:z|bc:3289850";
    }
    return text;
}

// The display text is joined in without escaping: "-2.5" gives a string that begins "
// -2.5|>fn:System".
std::string DisplayOverlayText(const std::string& display) {
    return " " + display +
           "|>fn:System|fs:45|x:266|y:44|fc:0|ft:b|bt:zd|bc:7962983|bd:10988952|sh:2";
}

}  // namespace tesmo::runner
