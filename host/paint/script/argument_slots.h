#pragma once
// The 50 argument slots a drawing script keeps between lines: each slot holds the
// raw text of the argument last given in its position and, separately, the last
// integer that was valid there, so a line may leave out what an earlier line set.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesmo::paint {

// Slots are numbered 1..kArgumentSlots; arguments of a line past the last slot are
// dropped.
inline constexpr int kArgumentSlots = 50;

// An argument read as a script number: the whole text (blanks around it allowed) is
// one decimal number with optional sign, fraction and exponent, taken in single
// precision and rounded to the nearest integer, halves to even. Anything else,
// including an empty text or a number out of single-precision range, is nullopt.
std::optional<std::int32_t> ReadScriptNumber(std::string_view text);

// A strict integer as a font size is read: optional leading blanks, optional sign,
// then only digits, within 32 bits. Anything else is nullopt.
std::optional<std::int32_t> ReadScriptInteger(std::string_view text);

class ArgumentSlots {
public:
    // Stores a line's arguments into slots 1, 2, ... Returns whether the first one
    // was a valid number, which decides between a command's given and random form.
    bool Store(const std::vector<std::string>& arguments);

    // Integer of slot k (1-based); 0 outside the slots.
    std::int32_t Int(int k) const;
    // Text of slot k (1-based); empty outside the slots.
    const std::string& Text(int k) const;
    // Overwrites the integer of slot k, as random forms and circles do.
    void SetInt(int k, std::int32_t value);

private:
    std::array<std::string, kArgumentSlots> texts_{};
    std::array<std::int32_t, kArgumentSlots> ints_{};
};

}  // namespace tesmo::paint
