#pragma once
// Safe access to a runner's 8000-byte exchange block. Every function works on
// the whole fixed-size block and never reads or writes outside it, whatever the
// block holds. Integers are 32-bit little-endian and floats IEEE single
// precision on every host; text is 8-bit, one byte a character.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/shared_block.h"
#include "shared/protocol/endpoint_names.h"

namespace tesmo::protocol {

// A writable view of a whole exchange block.
using BlockSpan = std::span<std::uint8_t, platform::kSharedBlockSize>;
// A read-only view of a whole exchange block.
using ConstBlockSpan = std::span<const std::uint8_t, platform::kSharedBlockSize>;
// Storage for a block held in ordinary memory (tests, local copies).
using BlockBuffer = std::array<std::uint8_t, platform::kSharedBlockSize>;

// The block that starts at data, which must hold a whole block (a mapped
// shared block, for instance).
inline BlockSpan BlockAt(std::uint8_t* data) {
    return BlockSpan(data, platform::kSharedBlockSize);
}
inline ConstBlockSpan BlockAt(const std::uint8_t* data) {
    return ConstBlockSpan(data, platform::kSharedBlockSize);
}

// Longest text a length-prefixed string holds.
inline constexpr std::size_t kPTextMax = 255;
// Longest NUL-terminated text that fits in the block with its NUL.
inline constexpr std::size_t kCTextMax = platform::kSharedBlockSize - 1;

// Writes text from offset 0 followed by a NUL. Text longer than kCTextMax is cut
// so that its NUL still fits. Returns the number of characters written.
std::size_t WriteCText(BlockSpan block, std::string_view text);

// Reads the text from offset 0 up to the first NUL; a block without a NUL
// gives all of its bytes.
std::string ReadCText(ConstBlockSpan block);

// Writes a length byte at offset and the text after it. The text is cut to
// kPTextMax characters and, near the block's end, to the bytes left after the
// length byte; the length byte tells what was written. Nothing is written when
// offset is outside the block. Returns the number of characters written.
std::size_t WritePText(BlockSpan block, std::string_view text, std::size_t offset = 0);

// True when text fits a short text whole. A path that does not is refused
// with one line on standard error naming what it is: cut to the short text's
// length it would name another file.
bool FitsShortText(std::string_view text, std::string_view what);

// Reads the length byte at offset and that many characters after it, cut at
// the block's end. An offset outside the block gives an empty text.
std::string ReadPText(ConstBlockSpan block, std::size_t offset = 0);

// Writes a 32-bit little-endian integer at offset (offset + 4 must fit).
void WriteInt32(BlockSpan block, std::size_t offset, std::int32_t value);
// Reads a 32-bit little-endian integer at offset; 0 when it does not fit.
std::int32_t ReadInt32(ConstBlockSpan block, std::size_t offset);

// Writes an IEEE single-precision float, little-endian, at offset.
void WriteFloat32(BlockSpan block, std::size_t offset, float value);
// Reads an IEEE single-precision float, little-endian, at offset; 0 when it does not fit.
float ReadFloat32(ConstBlockSpan block, std::size_t offset);

}  // namespace tesmo::protocol
