#pragma once

#include <cstdint>

namespace tesmo::scene3d {

// An RGBA colour with components from 0 to 1.
struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // A colour from a 0x00BBGGRR value (red in the low byte) with the given alpha.
    static Colour FromBgr(uint32_t value, float alpha = 1.0f) {
        return {static_cast<float>(value & 0xFF) / 255.0f,
                static_cast<float>((value >> 8) & 0xFF) / 255.0f,
                static_cast<float>((value >> 16) & 0xFF) / 255.0f, alpha};
    }

    friend bool operator==(const Colour&, const Colour&) = default;
};

}  // namespace tesmo::scene3d
