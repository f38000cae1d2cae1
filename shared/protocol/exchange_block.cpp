/*
 * Stores and fetches texts, integers and floats in the fixed-size exchange block. Offsets are
 * checked and text lengths cut before the block is touched. Floats travel as their bit pattern
 * through the integer functions and so share their bounds check and byte order.
 */
#include "shared/protocol/exchange_block.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdio>
#include <cstring>

namespace tesmo::protocol {

namespace {

bool FitsWord(std::size_t offset) {
    // Subtracting from the size avoids offset + 4, which could wrap for a huge offset; with 8000
    // bytes the last offset that fits is 7996.
    return offset <= platform::kSharedBlockSize - 4;
}

}  // namespace

std::size_t WriteCText(BlockSpan block, std::string_view text) {
    const std::size_t n = std::min(text.size(), kCTextMax);
    std::memcpy(block.data(), text.data(), n);
    // n is at most the block size minus 1, so the NUL stays inside; bytes after it keep their old
    // content.
    block[n] = 0;
    return n;
}

std::string ReadCText(ConstBlockSpan block) {
    const auto* begin = block.data();
    const auto* end = std::find(begin, begin + block.size(), std::uint8_t{0});
    return std::string(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
}

std::size_t WritePText(BlockSpan block, std::string_view text, std::size_t offset) {
    if (offset >= platform::kSharedBlockSize) {
        return 0;
    }
    // One byte goes to the length: at offset 7999 the room is 0 and only a zero length is written.
    const std::size_t room = platform::kSharedBlockSize - offset - 1;
    const std::size_t n = std::min({text.size(), kPTextMax, room});
    block[offset] = static_cast<std::uint8_t>(n);
    std::memcpy(block.data() + offset + 1, text.data(), n);
    return n;
}

std::string ReadPText(ConstBlockSpan block, std::size_t offset) {
    if (offset >= platform::kSharedBlockSize) {
        return {};
    }
    const std::size_t room = platform::kSharedBlockSize - offset - 1;
    // The stored length may claim more than is left: at offset 7990 a length of 200 gives 9
    // characters.
    const std::size_t n = std::min<std::size_t>(block[offset], room);
    return std::string(reinterpret_cast<const char*>(block.data() + offset + 1), n);
}

void WriteInt32(BlockSpan block, std::size_t offset, std::int32_t value) {
    assert(FitsWord(offset) && "WriteInt32: offset must leave room for 4 bytes");
    // Builds with NDEBUG drop the assert, so this check still has to stop the write.
    if (!FitsWord(offset)) {
        return;
    }
    // Unsigned bits make the shifts independent of the sign; 0x01020304 is stored as 04 03 02 01.
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        block[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

std::int32_t ReadInt32(ConstBlockSpan block, std::size_t offset) {
    if (!FitsWord(offset)) {
        return 0;
    }
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(block[offset + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

void WriteFloat32(BlockSpan block, std::size_t offset, float value) {
    WriteInt32(block, offset, std::bit_cast<std::int32_t>(value));
}

float ReadFloat32(ConstBlockSpan block, std::size_t offset) {
    return std::bit_cast<float>(ReadInt32(block, offset));
}

bool FitsShortText(std::string_view text, std::string_view what) {
    if (text.size() <= kPTextMax) {
        return true;
    }
    // A string_view need not end in a NUL, so both texts are printed with an explicit length.
    std::fprintf(stderr, "%.*s is longer than %zu characters and is not passed on: %.*s\n",
                 static_cast<int>(what.size()), what.data(), kPTextMax,
                 static_cast<int>(text.size()), text.data());
    return false;
}

}  // namespace tesmo::protocol
