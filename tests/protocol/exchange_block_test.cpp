/*
 * Checks the primitives for reading and writing a fixed-size block: NUL-terminated text, text with
 * a length byte, and 32-bit numbers at an offset. Most cases sit at the edge of the block, where
 * writers must cut or do nothing and readers must stop or return an empty or zero result.
 * Prefilled blocks make a missing terminator or a stray write visible.
 */
#include "shared/protocol/exchange_block.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/protocol/filled_block.h"

namespace tesmo::protocol {
namespace {

TEST(CText, BlockWithoutNulReadsToItsEndAndNoFurther) {
    // With no NUL anywhere, only the block size can end the read.
    BlockBuffer block = Filled('x');
    EXPECT_EQ(ReadCText(block), std::string(kExchangeBlockSize, 'x'));
}

TEST(CText, WriteAndReadBack) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
        std::size_t written;
    };
    // The written count leaves out the NUL: "|disk|gl_hour|" gives 14. With a NUL inside the text
    // all 5 bytes are copied and counted, yet reading stops after 2, so the count may be larger
    // than what comes back.
    const Case cases[] = {
        {"empty text writes only the NUL", "", "", 0},
        {"short text", "|disk|gl_hour|", "|disk|gl_hour|", 14},
        {"text that just fits with its NUL", std::string(kCTextMax, 'a'),
         std::string(kCTextMax, 'a'), kCTextMax},
        {"longer text is cut so the NUL still fits", std::string(kExchangeBlockSize + 50, 'b'),
         std::string(kCTextMax, 'b'), kCTextMax},
        {"a NUL inside the text ends what is read", std::string("ab\0cd", 5), "ab", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler 'z' proves that the NUL is really written; without it a short text would read
        // back with a tail of z.
        BlockBuffer block = Filled('z');
        EXPECT_EQ(WriteCText(block, c.text), c.written);
        EXPECT_EQ(ReadCText(block), c.expected);
    }
}

TEST(PText, WriteAndReadBackAtOffsets) {
    struct Case {
        const char* name;
        std::size_t offset;
        std::string text;
        std::string expected;
    };
    const std::string longText(300, 'q');
    // The length byte takes one of the bytes left in the block. At kExchangeBlockSize - 6 there
    // are 6 bytes, so 5 characters fit and "abcdefgh" becomes "abcde". In the very last byte only
    // a length of 0 can be stored.
    const Case cases[] = {
        {"start of block", 0, "calcT1.gkv", "calcT1.gkv"},
        {"empty text", 13, "", ""},
        {"longer than 255 is cut to 255", 12, longText, std::string(255, 'q')},
        {"near the end the text is cut to the room left", kExchangeBlockSize - 6, "abcdefgh",
         "abcde"},
        {"length byte in the last byte holds no text", kExchangeBlockSize - 1, "abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockBuffer block = Filled(0xEE);
        EXPECT_EQ(WritePText(block, c.text, c.offset), c.expected.size());
        // The length byte must hold the length after cutting. Storing the original one would make
        // a reader take in stale bytes behind the text.
        EXPECT_EQ(block[c.offset], c.expected.size());
        EXPECT_EQ(ReadPText(block, c.offset), c.expected);
    }
}

TEST(PText, LengthByteNearTheEndNeverReadsPastTheBlock) {
    // Every byte is 255, so each length byte claims more than the block holds
    // near its end; the reader must stop at the last byte.
    const BlockBuffer block = Filled(0xFF);
    struct Case {
        std::size_t offset;
        std::size_t expectedLength;
    };
    // At kExchangeBlockSize - 256 the length byte and its 255 characters end exactly on the last
    // byte. One byte later only 254 characters remain. Offsets at or past the end must give an
    // empty text without even reading a length byte.
    const Case cases[] = {
        {0, 255},
        {kExchangeBlockSize - 256, 255},
        {kExchangeBlockSize - 255, 254},
        {kExchangeBlockSize - 10, 9},
        {kExchangeBlockSize - 1, 0},
        {kExchangeBlockSize, 0},
        {kExchangeBlockSize + 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const std::string text = ReadPText(block, c.offset);
        EXPECT_EQ(text.size(), c.expectedLength);
        EXPECT_EQ(text, std::string(c.expectedLength, '\xFF'));
    }
}

TEST(PText, OffsetOutsideTheBlockWritesNothing) {
    BlockBuffer block = Filled(7);
    EXPECT_EQ(WritePText(block, "abc", kExchangeBlockSize), 0u);
    // The whole block is compared, so a stray write at any position would be noticed.
    EXPECT_EQ(block, Filled(7));
}

TEST(BlockNumbers, LittleEndianBytesWhateverTheHostOrder) {
    BlockBuffer block{};
    WriteInt32(block, 4, 0x01020304);
    WriteInt32(block, 8, -2);
    WriteFloat32(block, 12, 1.0f);  // IEEE single 0x3F800000
    // The three numbers lie next to each other from byte 4 to 15, low byte first. In two's
    // complement -2 is 0xFFFFFFFE, hence FE FF FF FF.
    const std::uint8_t expected[] = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF,
                                     0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F};
    for (std::size_t i = 0; i < sizeof expected; ++i) {
        EXPECT_EQ(block[4 + i], expected[i]) << "byte " << 4 + i;
    }
    EXPECT_EQ(ReadInt32(block, 4), 0x01020304);
    EXPECT_EQ(ReadInt32(block, 8), -2);
    EXPECT_EQ(ReadFloat32(block, 12), 1.0f);
}

TEST(BlockNumbers, LastWordOfTheBlockAndBeyond) {
    BlockBuffer block = Filled(0xAB);
    WriteInt32(block, kExchangeBlockSize - 4, 123456789);
    EXPECT_EQ(ReadInt32(block, kExchangeBlockSize - 4), 123456789);
    // A word starting 3 bytes before the end would need one byte beyond it. The result is 0, not a
    // value pieced together from the three bytes in reach, which are not zero here.
    EXPECT_EQ(ReadInt32(block, kExchangeBlockSize - 3), 0);
    EXPECT_EQ(ReadFloat32(block, kExchangeBlockSize), 0.0f);
}

// A path travels whole or not at all: cut to the short text it would name
// another file.
TEST(ShortTextPaths, FitWholeOrAreRefused) {
    // WritePText cuts a text that is too long; this check lets a caller refuse it beforehand. A
    // length of exactly kPTextMax still fits.
    const struct {
        std::size_t length;
        bool fits;
    } cases[] = {{0, true}, {kPTextMax, true}, {kPTextMax + 1, false}, {1000, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(FitsShortText(std::string(c.length, 'p'), "test: the path"), c.fits)
            << c.length << " characters";
    }
}

}  // namespace
}  // namespace tesmo::protocol
