#pragma once
// The packed lParam: object number in the high 16 bits, a part number, token or
// character in the low 16 bits (object × 65536 + low). The low word is always
// read unsigned, so part numbers and tokens up to 65535 come back unchanged.

#include <cassert>
#include <cstdint>

namespace tesmo::protocol {

// The two halves of a packed lParam.
struct PackedParam {
    std::uint16_t object = 0;
    std::uint16_t low = 0;

    friend bool operator==(const PackedParam&, const PackedParam&) = default;
};

// object × 65536 + low; both must fit in 16 bits.
constexpr std::int32_t PackParam(std::uint32_t object, std::uint32_t low) {
    assert(object <= 0xFFFF && low <= 0xFFFF && "PackParam: object and low value must fit 16 bits");
    return static_cast<std::int32_t>(((object & 0xFFFFu) << 16) | (low & 0xFFFFu));
}

// The object number: the high 16 bits of lParam.
constexpr std::uint16_t ParamObject(std::int32_t lParam) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(lParam) >> 16);
}

// The low value (part, token, character): the low 16 bits, unsigned.
constexpr std::uint16_t ParamLow(std::int32_t lParam) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(lParam) & 0xFFFFu);
}

// Both halves of a packed lParam.
constexpr PackedParam UnpackParam(std::int32_t lParam) {
    return {ParamObject(lParam), ParamLow(lParam)};
}

// Added to the object number of SaveThingSettings and LoadThingSettings when the
// block names the settings file to use instead of the thing's own.
inline constexpr std::int32_t kSettingsFileFlag = 256;

// lParam of a settings save or load: the object number, plus kSettingsFileFlag
// when the block carries a file name.
constexpr std::int32_t SettingsParam(std::int32_t object, bool withFile) {
    return withFile ? kSettingsFileFlag + object : object;
}

// How a settings save or load names its object and file.
struct SettingsTarget {
    std::int32_t object = 0;
    // True when the block holds the settings file name as a length-prefixed text.
    bool withFile = false;

    friend bool operator==(const SettingsTarget&, const SettingsTarget&) = default;
};

// Reads the lParam of a settings save or load: below kSettingsFileFlag it is the
// object number; otherwise the low 8 bits are the object and a file is given.
constexpr SettingsTarget ReadSettingsParam(std::int32_t lParam) {
    if (lParam < kSettingsFileFlag) {
        return {lParam, false};
    }
    return {lParam & 0xFF, true};
}

}  // namespace tesmo::protocol
