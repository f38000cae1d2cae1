// The calculator's registers: key sequences and the display they leave, the
// memory keys, typed characters and the names and texts of the keys.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "runner/things/calculator/calculator.h"
#include "runner/things/calculator/calculator_keys.h"

namespace tesmo::runner {
namespace {

// Presses the keys of a sequence written as words separated by blanks: a run
// of digits and "." is one key per character; the operations are + - * / = %;
// "sqrt", "neg", "C" and "M+", "M-", "MR", "MS", "MC" are the other keys.
void PressKeys(Calculator& calculator, const std::string& sequence) {
    std::istringstream words(sequence);
    std::string word;
    while (words >> word) {
        const struct {
            const char* word;
            CalculatorKey key;
        } named[] = {
            {"+", CalculatorKey::Plus},
            {"-", CalculatorKey::Minus},
            {"*", CalculatorKey::Multiply},
            {"/", CalculatorKey::Divide},
            {"=", CalculatorKey::Equals},
            {"%", CalculatorKey::Percent},
            {"sqrt", CalculatorKey::SquareRoot},
            {"neg", CalculatorKey::ChangeSign},
            {"C", CalculatorKey::Clear},
            {"M+", CalculatorKey::MemoryAdd},
            {"M-", CalculatorKey::MemorySubtract},
            {"MR", CalculatorKey::MemoryRecall},
            {"MS", CalculatorKey::MemoryStore},
            {"MC", CalculatorKey::MemoryClear},
        };
        bool found = false;
        // The whole word is looked up before it is split into characters, so "neg" or "M+" is one
        // key. A number such as "12" matches nothing here and is typed digit by digit below.
        for (const auto& n : named) {
            if (word == n.word) {
                calculator.Press(n.key);
                found = true;
            }
        }
        if (found) {
            continue;
        }
        for (char c : word) {
            // A failed ASSERT returns from PressKeys alone, not from the test that called it: the
            // test goes on with the keys pressed so far and usually reports a wrong display as
            // well. The macro also needs this function to stay void.
            ASSERT_TRUE((c >= '0' && c <= '9') || c == '.') << "PressKeys: no key for " << word;
            calculator.Press(c == '.' ? CalculatorKey::DecimalPoint : DigitKey(c - '0'));
        }
    }
}

// A fresh calculator shows an entry, which has no separator until one is typed. A computed zero
// reads "0." instead, as the ZeroResult case below expects.
TEST(Calculator, StartsShowingZero) {
    Calculator calculator;
    EXPECT_EQ(calculator.Display(), "0");
    EXPECT_FALSE(calculator.InError());
    EXPECT_EQ(calculator.Memory(), 0);
}

// The display has room for ten characters, the separator included. So 1 / 3 shows "0." and eight
// digits, 123456789 fits as a result with its separator, and 1234567890, fine as an entry, would
// need eleven as a result and becomes an error. Digits after the separator are cut instead,
// without rounding: 2 / 3 ends in 6, not 7.
TEST(Calculator, KeySequences) {
    // Two pairs are easy to confuse. In 1 / 3 * 3 the quotient stays inside at full precision and
    // gives 1, but after "=" the shown 0.33333333 is the operand, so times 3 gives 0.99999999.
    // Percent depends on the pending operation: 200 + 10 % adds 10 percent of 200 and gives 220,
    // while 200 * 10 % multiplies by 0.1 and gives 20.
    const struct {
        const char* name;
        const char* keys;
        const char* display;
    } cases[] = {
        // Entry.
        {"TypedDigitsShowWithoutSeparator", "5 0", "50"},
        {"LeadingZerosCollapse", "0 0 0", "0"},
        {"DigitReplacesLoneZero", "0 0 7", "7"},
        {"EleventhCharacterRefused", "12345678901", "1234567890"},
        {"PointStartsEntryWithZero", ". 5", "0.5"},
        {"SecondPointIgnored", "5 . . 2", "5.2"},
        {"PointRefusedAtTenCharacters", "1234567890 . 1", "1234567890"},
        {"SignChangeThenDigitAppends", "5 neg 3", "-53"},
        {"DigitAfterResultStartsNewEntry", "2 + 2 = 7", "7"},
        // Results always show the separator; trailing zeros go; ten characters at most.
        {"OneThirdCutToTenCharacters", "1 / 3 =", "0.33333333"},
        {"CutNotRounded", "2 / 3 =", "0.66666666"},
        {"FractionLosesTrailingZeros", "1 . 5 + 1 =", "2.5"},
        {"ZeroResult", "5 - 5 =", "0."},
        {"NegativeResult", "2 - 5 =", "-3."},
        {"SignOfResultFlips", "2 - 5 = neg", "3."},
        {"NegativeEntryInChain", "5 neg 3 + 3 =", "-50."},
        {"NineDigitsBeforeSeparatorFit", "123456789 +", "123456789."},
        // Chains run left to right with full precision inside.
        {"NoPrecedence", "2 + 3 * 4 =", "20."},
        {"OperationAfterOperationReplacesPending", "2 + * 3 =", "6."},
        {"ChainKeepsFullPrecision", "1 / 3 * 3 =", "1."},
        {"AfterEqualsOperandIsDisplayedEntry", "1 / 3 = * 3 =", "0.99999999"},
        // Percent and square root.
        {"PercentOfAccumulatorForAddition", "200 + 10 %", "220."},
        {"PercentOfAccumulatorForSubtraction", "200 - 10 %", "180."},
        {"PercentAsFactorForMultiplication", "200 * 10 %", "20."},
        {"PercentWithNothingPending", "50 %", "50."},
        {"SquareRoot", "9 sqrt", "3."},
        {"SquareRootCompletesPendingAddition", "5 + 9 sqrt", "8."},
        // Errors, and staying in them.
        {"DivisionByZero", "1 / 0 =", "Error"},
        {"ErrorIgnoresDigitsOperationsSignAndPoint", "1 / 0 = 5 + 2 = neg . sqrt %", "Error"},
        {"ClearLeavesError", "1 / 0 = C 2 + 2 =", "4."},
        {"TenDigitsBeforeSeparator", "1234567890 +", "Error"},
        {"ProductTooLong", "99999 * 99999 =", "Error"},
        {"SquareRootOfNegative", "4 neg sqrt", "Error"},
        {"ClearResetsPending", "2 + C 3 =", "3."},
    };
    for (const auto& c : cases) {
        Calculator calculator;
        PressKeys(calculator, c.keys);
        EXPECT_EQ(calculator.Display(), c.display) << c.name << ": " << c.keys;
        // The expected error state is taken from the expected text, so each case checks that the
        // flag and the word "Error" come and go together.
        EXPECT_EQ(calculator.InError(), std::string(c.display) == "Error") << c.name;
    }
}

// M+, M- and MS leave the entry open, unlike an operation. In 7 M+ 2 M- the 2 joins the 7, so 72
// is subtracted from 7 and the memory ends at -65. In the same way 2 + 3 = MS 4 continues "5." to
// 5.4, where without MS the 4 would start a new entry.
TEST(Calculator, MemoryKeys) {
    // Recall acts as the operand of whatever is pending, even in an error: after 1 / 0 = the 1 and
    // the division are still there, so recalling 4 gives 1 / 4 = 0.25.
    const struct {
        const char* name;
        const char* keys;
        const char* display;
        long double memory;
    } cases[] = {
        {"NegativeEntryAddsWithSign", "5 neg M+", "-5", -5},
        {"RecallShowsNegativeAsResult", "5 neg M+ MR", "-5.", -5},
        {"AddAndSubtract", "7 M+ C 2 M- MR", "5.", 5},
        {"MemoryKeysLeaveTheEntryOpen", "7 M+ 2 M- MR", "-65.", -65},
        {"FractionsAdd", "1 . 5 M+ M+ MR", "3.", 3},
        {"ClearKeepsMemory", "6 MS C MR", "6.", 6},
        {"MemoryClear", "7 MS MC MR", "0.", 0},
        {"RecallCompletesPendingOperation", "3 MS C 2 + MR", "5.", 3},
        {"RecallLeavesErrorAndAppliesPending", "4 MS C 1 / 0 = MR", "0.25", 4},
        {"StoreLetsTheNextDigitContinueTheEntry", "2 + 3 = MS 4", "5.4", 5},
        {"StoreKeepsError", "1 / 0 = MS 7", "Error", 0},
    };
    for (const auto& c : cases) {
        Calculator calculator;
        PressKeys(calculator, c.keys);
        EXPECT_EQ(calculator.Display(), c.display) << c.name << ": " << c.keys;
        // The comparison is exact, which works because every expected memory here is a whole
        // number. A case with a fraction such as 0.1 could fail on rounding alone.
        EXPECT_EQ(calculator.Memory(), c.memory) << c.name;
    }
}

// The memory holds more than any result can show; a recalled memory beyond
// the range of a result is an error, never a text such as "inf".
TEST(Calculator, RecalledMemoryBeyondDoubleRangeIsError) {
    Calculator calculator;
    PressKeys(calculator, "9999999999 MS");
    // From about 1e10 it takes 991 doublings to pass the largest double, about 1.8e308, so 1100
    // rounds leave a margin.
    for (int i = 0; i < 1100; ++i) {
        PressKeys(calculator, "MR M+");  // the memory doubles each time
    }
    // Checks that the loop really built up such a memory; without it, the error below could come
    // from a far smaller number that is merely too long for the display.
    ASSERT_GT(calculator.Memory(), 1e308L);
    PressKeys(calculator, "MR");
    EXPECT_EQ(calculator.Display(), "Error");
    // The error must not outlast Clear, however large the memory still is.
    PressKeys(calculator, "C 2 + 2 =");
    EXPECT_EQ(calculator.Display(), "4.");
}

// Typed operations also run left to right: 9-4*2/5 goes through 5 and 10 to 2. The percent sign is
// a key on the calculator but not a typed character, so "7x%," leaves the entry 7 untouched,
// without even the separator of a result.
TEST(Calculator, TypedCharacters) {
    const struct {
        const char* name;
        const char* typed;
        const char* display;
    } cases[] = {
        {"EnterActsAsEquals", "2+2\r", "4."},
        {"EqualsSign", "2+2=", "4."},
        {"AllFourOperations", "9-4*2/5=", "2."},
        {"PointTypedAsDot", "1.5*2=", "3."},
        {"UpperCaseClear", "12C", "0"},
        {"LowerCaseClear", "12c", "0"},
        {"OtherCharactersDoNothing", "7x%,", "7"},
    };
    for (const auto& c : cases) {
        Calculator calculator;
        for (const char* t = c.typed; *t != '\0'; ++t) {
            calculator.TypeCharacter(*t);
        }
        EXPECT_EQ(calculator.Display(), c.display) << c.name;
    }
    Calculator calculator;
    // The return value tells whether the character stands for a key. The loop above ignores it, so
    // it is checked here; Enter counts as a key even with nothing to compute.
    EXPECT_FALSE(calculator.TypeCharacter('x'));
    EXPECT_TRUE(calculator.TypeCharacter('\r'));
}

TEST(Calculator, SystemDecimalSeparatorInEntriesAndResults) {
    Calculator calculator(',');
    calculator.TypeCharacter('1');
    // The point is typed as "." whatever the separator is; only the display turns it into a comma.
    calculator.TypeCharacter('.');
    calculator.TypeCharacter('5');
    EXPECT_EQ(calculator.Display(), "1,5");
    PressKeys(calculator, "* 3 =");
    EXPECT_EQ(calculator.Display(), "4,5");
    // Stores 4,5 and puts another result in its place, so that the recall below has to bring the
    // fraction back from the memory.
    PressKeys(calculator, "MS C 1 / 8 =");
    EXPECT_EQ(calculator.Display(), "0,125");
    PressKeys(calculator, "MR");
    EXPECT_EQ(calculator.Display(), "4,5");
}

TEST(CalculatorKeys, PartNamesAndRims) {
    const struct {
        CalculatorKey key;
        const char* keyPart;
        const char* rimPart;
        bool rimActs;
    } cases[] = {
        {CalculatorKey::Digit7, "k7", "r7", true},
        {CalculatorKey::Digit0, "k0", "r0", true},
        {CalculatorKey::Plus, "k_plus", "r_plus", false},
        {CalculatorKey::DecimalPoint, "k_tk", "r_tk", false},
        {CalculatorKey::SquareRoot, "k_sqrt", "r_sqrt", false},
        {CalculatorKey::MemoryAdd, "km1", "rm1", false},
        {CalculatorKey::MemoryClear, "km5", "rm5", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyPartName(c.key), c.keyPart);
        EXPECT_EQ(RimPartName(c.key), c.rimPart);
        EXPECT_EQ(RimActs(c.key), c.rimActs) << c.keyPart;
        // KeyCode and KeyForCode have to undo each other, or a code made from one key would come
        // back as another.
        EXPECT_EQ(KeyForCode(KeyCode(c.key)), c.key) << c.keyPart;
    }
    // 10 and 36 belong to no key, and the lookup answers with an empty optional, which callers
    // have to expect.
    EXPECT_EQ(KeyForCode(10), std::nullopt);
    EXPECT_EQ(KeyForCode(36), std::nullopt);
}

TEST(CalculatorKeys, PaintedTexts) {
    EXPECT_EQ(KeyHintText(CalculatorKey::Digit4), " 4 ");
    EXPECT_EQ(KeyHintText(CalculatorKey::MemoryRecall), " MR ");
    EXPECT_EQ(KeyHintText(CalculatorKey::DecimalPoint), "point");
    // The hex escape ends at the bar only because a bar is no hex digit. A digit or a letter from
    // a to f placed right after it would be read as part of the escape.
    EXPECT_EQ(KeyOverlayText(CalculatorKey::Clear),
              "\xD3|>x:48|y:48|fn:Symbol|fs:46|ft:b|fa:c|sh:1|bt:z|bc:16777215|bd:12632256"
              "|fc:16777215|bt:z|bc:3289850");
    EXPECT_EQ(KeyOverlayText(CalculatorKey::MemoryStore),
              "MS|>x:48|y:40|fn:Arial|fs:36|ft:b|fa:c|sh:1|bt:z|bc:16777215|bd:12632256");
    // The display's overlay puts a blank before the number, which the texts of the keys do not
    // have.
    EXPECT_EQ(DisplayOverlayText("-53"),
              " -53|>fn:System|fs:45|x:266|y:44|fc:0|ft:b|bt:zd|bc:7962983|bd:10988952|sh:2");
}

}  // namespace
}  // namespace tesmo::runner
