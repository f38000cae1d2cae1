/*
 * Works out what a key press does to a calculator whose current number is kept as text. Digits,
 * the point and the sign key edit that text; operation keys read it back as a number, finish the
 * pending operation and write the result into the same text. The state decides whether the next
 * digit continues the entry, replaces it or is ignored after an error, and ShowEntry rebuilds the
 * display from entry and sign.
 */
#include "runner/things/calculator/calculator.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tesmo::runner {
namespace {

// Entries and results hold at most this many characters.
constexpr std::size_t kEntryLength = 10;

// value in fixed-point form with the given number of decimals and "." as the
// separator, whatever the process's locale says.
template <typename Number>
std::string FixedText(Number value, int decimals) {
    // std::to_chars fails when the buffer is too small, so the buffer doubles until the digits
    // fit. A value near 1e300 with 15 decimals takes about 317 characters and ends up in 512.
    std::string text(64, '\0');
    for (;;) {
        const std::to_chars_result result = std::to_chars(
            text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
        if (result.ec == std::errc{}) {
            text.resize(result.ptr - text.data());
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// value rounded to a double; values beyond the double's range become
// infinities rather than undefined conversions.
double ToDouble(long double value) {
    if (std::fabs(value) > std::numeric_limits<double>::max()) {
        return value < 0 ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(value);
}

}  // namespace

Calculator::Calculator(char decimalSeparator) : decimalSeparator_(decimalSeparator) {}

void Calculator::Press(CalculatorKey key) {
    if (const std::optional<int> digit = KeyDigit(key)) {
        EnterDigit(*digit);
        return;
    }
    switch (key) {
        case CalculatorKey::DecimalPoint:
            EnterDecimalPoint();
            break;
        case CalculatorKey::ChangeSign:
            ChangeSign();
            break;
        case CalculatorKey::Clear:
            Clear();
            break;
        case CalculatorKey::MemoryAdd:
            memory_ += EntryValue();
            break;
        case CalculatorKey::MemorySubtract:
            memory_ -= EntryValue();
            break;
        case CalculatorKey::MemoryStore:
            memory_ = EntryValue();
            // Storing lets the next digit continue the entry; it does not end
            // an error, which only Clear and recall do.
            if (state_ != EntryState::Error) {
                state_ = EntryState::Typing;
            }
            break;
        case CalculatorKey::MemoryClear:
            memory_ = 0;
            break;
        case CalculatorKey::MemoryRecall:
            RecallMemory();
            break;
        default:
            Operate(key);
            break;
    }
}

bool Calculator::TypeCharacter(int character) {
    const std::optional<CalculatorKey> key = KeyForTypedCharacter(character);
    if (!key) {
        return false;
    }
    Press(*key);
    return true;
}

// A lone "0" is replaced, so 0 then 7 gives "7", not "07". Digits beyond the tenth character are
// dropped, and the separator counts as one of the ten.
void Calculator::EnterDigit(int digit) {
    const char digitCharacter = static_cast<char>('0' + digit);
    if (state_ == EntryState::Error) {
        return;
    }
    if (state_ == EntryState::StartsNew) {
        state_ = EntryState::Typing;
        negative_ = false;
        entry_ = std::string(1, digitCharacter);
    } else if (entry_.size() < kEntryLength) {
        if (entry_ == "0") {
            entry_ = std::string(1, digitCharacter);
        } else {
            entry_ += digitCharacter;
        }
    }
    ShowEntry();
}

// A point that starts an entry gives "0."; a second one, or one after ten characters, is ignored
// so the text stays a readable number.
void Calculator::EnterDecimalPoint() {
    if (state_ == EntryState::Error) {
        return;
    }
    if (state_ == EntryState::StartsNew) {
        state_ = EntryState::Typing;
        negative_ = false;
        entry_ = "0";
    }
    if (entry_.find(decimalSeparator_) == std::string::npos && entry_.size() < kEntryLength) {
        entry_ += decimalSeparator_;
    }
    ShowEntry();
}

// The sign is kept apart from the entry text, so this works on a finished result too: after a
// result of 8 it shows "-8.", and the next operation key takes -8 because it reads the entry, not
// the accumulator.
void Calculator::ChangeSign() {
    if (state_ == EntryState::Error) {
        return;
    }
    negative_ = !negative_;
    ShowEntry();
}

void Calculator::Clear() {
    state_ = EntryState::StartsNew;
    accumulator_ = 0;
    pending_ = Operation::None;
    negative_ = false;
    entry_ = "0";
    display_ = "0";
}

// Only a typed entry finishes the pending operation. In 5 + * 3 = the second operator finds
// StartsNew, so it just replaces the addition, and the result is 15.
void Calculator::Operate(CalculatorKey key) {
    if (state_ == EntryState::Error) {
        return;
    }
    // The operand is a double; the accumulator keeps extended precision.
    double x = ToDouble(EntryValue());
    // The root is taken of the entry alone and then counts as typed, so a pending operation still
    // applies to it: 5 + 9 followed by the root key gives 5 + 3 = 8.
    if (key == CalculatorKey::SquareRoot) {
        if (x < 0) {
            ShowError();
            return;
        }
        x = std::sqrt(x);
        state_ = EntryState::Typing;
    }
    if (state_ == EntryState::Typing) {
        state_ = EntryState::StartsNew;
        // Percent completes the pending operation at once. 200 + 10 % turns 10 into 200 * 10 / 100
        // = 20 and gives 220; 200 * 10 % turns it into 0.1 and gives 20. With nothing pending the
        // number stays as it is.
        if (key == CalculatorKey::Percent) {
            switch (pending_) {
                case Operation::Multiply:
                case Operation::Divide:
                    x = x / 100;
                    break;
                case Operation::Add:
                case Operation::Subtract:
                    x = ToDouble(accumulator_ * x / 100);
                    break;
                case Operation::None:
                    break;
            }
        }
        switch (pending_) {
            case Operation::Add:
                x = ToDouble(accumulator_ + x);
                break;
            case Operation::Subtract:
                x = ToDouble(accumulator_ - x);
                break;
            case Operation::Multiply:
                x = ToDouble(accumulator_ * x);
                break;
            case Operation::Divide:
                if (x == 0) {
                    ShowError();
                    return;
                }
                x = ToDouble(accumulator_ / x);
                break;
            case Operation::None:
                break;
        }
    }
    accumulator_ = x;
    switch (key) {
        case CalculatorKey::Plus:
            pending_ = Operation::Add;
            break;
        case CalculatorKey::Minus:
            pending_ = Operation::Subtract;
            break;
        case CalculatorKey::Multiply:
            pending_ = Operation::Multiply;
            break;
        case CalculatorKey::Divide:
            pending_ = Operation::Divide;
            break;
        default:  // equals, percent, square root: nothing left to apply
            pending_ = Operation::None;
            break;
    }
    negative_ = x < 0;
    ShowResult(std::fabs(x));
}

// Treats the memory as a typed entry followed by equals, so a pending operation is completed: with
// 3 in memory, 5 + MR shows 8. The state must be Typing before Operate runs, or it would skip the
// pending operation, or return at once after an error.
void Calculator::RecallMemory() {
    std::string text = FixedText(std::fabs(memory_), 12);
    for (char& c : text) {
        if (c == '.') {
            c = decimalSeparator_;
        }
    }
    entry_ = text;
    negative_ = memory_ < 0;
    state_ = EntryState::Typing;
    Operate(CalculatorKey::Equals);
}

void Calculator::ShowResult(double magnitude) {
    // An overflowing result has no digits to show; it is as much too long as
    // one with ten digits before the separator.
    if (!std::isfinite(magnitude)) {
        ShowError();
        return;
    }
    // The text has a point here, so stripping zeros stops there at the latest: 8 becomes "8.". Ten
    // digits before the point are an error, while 123456789 still fits with its point. Longer
    // fractions are cut, not rounded, so 2 / 3 is shown and kept in the entry as 0.66666666.
    std::string text = FixedText(magnitude, 15);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    const std::size_t separator = text.find('.');
    if (separator >= kEntryLength) {
        ShowError();
        return;
    }
    text[separator] = decimalSeparator_;
    if (text.size() > kEntryLength) {
        text.resize(kEntryLength);
    }
    entry_ = text;
    ShowEntry();
}

void Calculator::ShowEntry() {
    display_ = negative_ ? "-" + entry_ : entry_;
}

void Calculator::ShowError() {
    state_ = EntryState::Error;
    display_ = "Error";
}

long double Calculator::EntryValue() const {
    std::string text = entry_;
    for (char& c : text) {
        if (c == decimalSeparator_) {
            c = '.';
        }
    }
    // std::from_chars expects "." in any locale, hence the swap above, and it accepts a trailing
    // point as in "8.". An out-of-range text leaves value untouched, so infinity is filled in by
    // hand.
    long double value = 0;
    const std::from_chars_result result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<long double>::infinity();
    }
    return negative_ ? -value : value;
}

}  // namespace tesmo::runner
