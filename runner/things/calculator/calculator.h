#pragma once
// The registers of one calculator and what its keys do to them: a classic
// immediate-execution calculator where each operation key completes the
// pending one, with no precedence.

#include <string>

#include "runner/things/calculator/calculator_keys.h"

namespace tesmo::runner {

class Calculator {
public:
    // decimalSeparator is the system's decimal separator: the one entries and
    // results are shown with. A typed "." stands for it whatever it is.
    explicit Calculator(char decimalSeparator = '.');

    // Carries out a key, clicked on the model or typed.
    void Press(CalculatorKey key);

    // Carries out the key a character typed in the scene stands for; returns
    // false (and changes nothing) for a character that stands for no key.
    bool TypeCharacter(int character);

    // What the display shows: the entry, with "-" in front when it is
    // negative, or "Error".
    const std::string& Display() const { return display_; }

    // In error only Clear and memory recall do anything.
    bool InError() const { return state_ == EntryState::Error; }

    long double Memory() const { return memory_; }

    // The left operand of the pending operation, or the last result.
    long double Accumulator() const { return accumulator_; }

private:
    enum class EntryState {
        StartsNew,  // the next digit starts a new entry
        Typing,     // an entry is being typed
        Error,
    };
    enum class Operation { None, Add, Subtract, Multiply, Divide };

    void EnterDigit(int digit);
    void EnterDecimalPoint();
    void ChangeSign();
    void Clear();
    void Operate(CalculatorKey key);
    void RecallMemory();
    void ShowResult(double magnitude);
    void ShowEntry();
    void ShowError();

    // The number in the entry text, negated when the entry is negative.
    long double EntryValue() const;

    char decimalSeparator_;
    EntryState state_ = EntryState::StartsNew;
    bool negative_ = false;
    std::string entry_ = "0";  // the magnitude typed or the last result
    std::string display_ = "0";
    long double accumulator_ = 0;
    Operation pending_ = Operation::None;
    long double memory_ = 0;
};

}  // namespace tesmo::runner
