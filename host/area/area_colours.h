#pragma once
// The colours an area window paints with. The settings keep colours as the
// system always stored them, 0x00BBGGRR with red in the low byte.

#include <QColor>

#include <cstdint>

namespace tesmo {

inline QColor FromWindowsColour(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// The bars' colour, the drag handle's and the 1-pixel frame's.
inline constexpr std::uint32_t kBarColour = 0xEC8B20;
inline constexpr std::uint32_t kDragHandleColour = 0xD69F85;
inline constexpr std::uint32_t kFrameColour = 0x400000;

}  // namespace tesmo
