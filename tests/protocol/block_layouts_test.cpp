/*
 * Pins the byte layout of several messages that take turns in one exchange block: property
 * requests and replies, creation, height limits, parent part and the forwarded command line. A
 * test writes with a layout's own writer, then checks bytes at fixed offsets, reads back with the
 * matching reader, or does both. Filling the block with a nonzero value beforehand shows which
 * bytes a writer leaves alone. A writer and a reader that moved together would still agree with
 * each other, so the fixed offsets are what guard the wire format.
 */
#include "shared/protocol/block_layouts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/protocol/filled_block.h"

namespace tesmo::protocol {
namespace {

TEST(PropertyRequest, GetRepliesOfTextAndNumberBothStartAt12) {
    // A get of PartString answers with a length-prefixed text at 12; a get of
    // PositionY answers with a float at 12. The head stays readable in both.
    BlockBuffer block = Filled(0);
    WritePropertyRequest(block, {3, 2, PropertyCode::PartString});
    // The reply goes into the block that still holds the request. It starts at byte 12, after the
    // three 32-bit head fields at 0, 4 and 8, so the request can still be read afterwards. The
    // text "7" becomes the length byte 1 at 12 and the character at 13.
    WritePropertyReplyText(block, "7");
    EXPECT_EQ(ReadPropertyRequest(block), (PropertyRequest{3, 2, PropertyCode::PartString}));
    EXPECT_EQ(block[12], 1);
    EXPECT_EQ(block[13], '7');
    EXPECT_EQ(ReadPropertyReplyText(block), "7");

    // The second request reuses the block without clearing it. The float reply then covers bytes
    // 12 to 15, replacing the old length byte and character.
    WritePropertyRequest(block, {3, 2, PropertyCode::PositionY});
    WritePropertyReply(block, -2.5f);
    EXPECT_EQ(ReadInt32(block, 8), 2);
    EXPECT_EQ(ReadFloat32(block, 12), -2.5f);
    EXPECT_EQ(ReadPropertyValue(block), -2.5f);
}

// Unlike the text reply, whose length byte is at 12, a text set has its length byte at 13 and its
// characters from 14. The two text readers are therefore not interchangeable: here the reply
// reader would take the filler 0x5A at byte 12 as a length of 90.
TEST(PropertyRequest, SetTextStartsAt13AndLeavesByte12Alone) {
    BlockBuffer block = Filled(0x5A);
    WritePropertySetText(block, {1, LastPart, PropertyCode::HintText}, "press me");
    EXPECT_EQ(ReadInt32(block, 0), 1);
    EXPECT_EQ(ReadInt32(block, 4), 9999);
    EXPECT_EQ(ReadInt32(block, 8), 21);
    EXPECT_EQ(block[12], 0x5A);
    EXPECT_EQ(block[13], 8);
    EXPECT_EQ(ReadPropertySetText(block), "press me");
}

TEST(PropertyRequest, SetTextLongerThan255IsCut) {
    BlockBuffer block{};
    // One length byte can count no more than 255, so 400 characters are cut to 255. They fill
    // bytes 14 to 268, which makes 14 + 255 = 269 the first byte that has to stay zero.
    WritePropertySetText(block, {1, 1, PropertyCode::TextOverlay}, std::string(400, 'o'));
    EXPECT_EQ(ReadPropertySetText(block), std::string(255, 'o'));
    EXPECT_EQ(block[14 + 255], 0) << "nothing written after the cut text";
}

TEST(PropertyRequest, NumericSetAndUnknownCodeRoundTrip) {
    BlockBuffer block{};
    WritePropertySet(block, {4, 300, PropertyCode::PositionX}, 0.1f);
    EXPECT_EQ(ReadPropertyRequest(block), (PropertyRequest{4, 300, PropertyCode::PositionX}));
    // Exact comparison is right for 0.1f although it has no exact binary form, because the same 32
    // bits come back and no arithmetic is done on them.
    EXPECT_EQ(ReadPropertyValue(block), 0.1f);

    // Only the code at offset 8 is replaced. The reader has to hand an unknown number on unchanged
    // instead of mapping it to some known code.
    WriteInt32(block, 8, 77);  // a code the protocol does not know
    EXPECT_EQ(static_cast<std::int32_t>(ReadPropertyRequest(block).code), 77);
}

// A flag is the value rounded to the nearest whole number and compared with zero, with halves
// going to the even neighbour. So 0.5 rounds to 0 and is false, 1.5 and 2.5 both round to 2 and
// are true, and -0.6 rounds to -1 and is true. Rounding halves upwards would turn 0.5 into true.
TEST(PropertyValues, FlagsRoundHalvesToEven) {
    struct Case {
        float value;
        bool flag;
    };
    const Case cases[] = {{0.0f, false}, {0.4f, false},  {0.5f, false}, {0.6f, true}, {1.0f, true},
                          {1.5f, true},  {-0.5f, false}, {-0.6f, true}, {2.5f, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(FlagFromValue(c.value), c.flag) << c.value;
    }
    EXPECT_TRUE(FlagFromValue(ValueFromFlag(true)));
    EXPECT_FALSE(FlagFromValue(ValueFromFlag(false)));
}

// A single-precision float holds every whole number up to 2^24 = 16777216 exactly. The largest
// colour tried, 0xFFFFFF = 16777215, is just below that, so no colour loses its low bits on the
// way.
TEST(PropertyValues, ColoursTravelExactlyAsFloats) {
    for (const std::int32_t colour : {0, 255, 15454652, 16765606, 16711680, 0xFFFFFF}) {
        BlockBuffer block{};
        WritePropertySet(block, {1, 1, PropertyCode::FrontDiffuse}, ValueFromColour(colour));
        EXPECT_EQ(ColourFromValue(ReadPropertyValue(block)), colour);
    }
}

TEST(PropertyCodes, TextAndColourProperties) {
    for (const PropertyCode code :
         {PropertyCode::HintText, PropertyCode::TexturePicture, PropertyCode::TextOverlay,
          PropertyCode::PartString, PropertyCode::PartNote, PropertyCode::FileIcon,
          PropertyCode::Motion, PropertyCode::MeshFile}) {
        EXPECT_TRUE(IsTextProperty(code)) << static_cast<int>(code);
    }
    for (const PropertyCode code :
         {PropertyCode::PositionY, PropertyCode::Visible, PropertyCode::Movable,
          PropertyCode::ButtonPart, PropertyCode::FrontAmbient, PropertyCode::ScreenSnapshot}) {
        EXPECT_FALSE(IsTextProperty(code)) << static_cast<int>(code);
    }
    // FrontAmbient was refused as text above and is accepted as a colour here, while MeshFile and
    // Motion go the other way round. A code tested against both questions says yes to only one of
    // them.
    EXPECT_TRUE(IsColourProperty(PropertyCode::FrontAmbient));
    EXPECT_TRUE(IsColourProperty(PropertyCode::BackSpecular));
    EXPECT_FALSE(IsColourProperty(PropertyCode::MeshFile));
    EXPECT_FALSE(IsColourProperty(PropertyCode::Motion));
}

TEST(OtherLayouts, CreateHeightLimitsAndParentPart) {
    BlockBuffer block = Filled(0x11);
    WriteCreateRequest(block, kCreateDummyCube);
    EXPECT_EQ(ReadInt32(block, 0), 21);
    EXPECT_EQ(ReadCreateRequest(block), kCreateDummyCube);
    WriteCreateReply(block, 302);
    EXPECT_EQ(ReadCreateReply(block), 302);

    // The creation data has changed the first bytes of the block, so it is filled again. Otherwise
    // the check that bytes 0 to 7 keep their filler would fail on those leftovers.
    block = Filled(0x11);
    WriteHeightLimits(block, {-1.5f, 40.0f});
    EXPECT_EQ(ReadInt32(block, 0), 0x11111111) << "bytes 0-7 are not part of the layout";
    EXPECT_EQ(ReadInt32(block, 4), 0x11111111);
    EXPECT_EQ(ReadFloat32(block, 8), -1.5f);
    EXPECT_EQ(ReadFloat32(block, 12), 40.0f);
    EXPECT_EQ(ReadHeightLimits(block), (HeightLimits{-1.5f, 40.0f}));

    WriteParentPart(block, 5);
    EXPECT_EQ(ReadParentPart(block), 5);
}

// Byte 0 holds the text length plus one for the NUL, but at most 255. The first text has 26
// characters and so gives 27, and the reader drops the NUL again. With 255 characters the count is
// used up by the text itself, so the reader must not remove a last character without looking at
// it.
TEST(ForwardedCommandLine, CountsItsNulAndReadsBackWithout) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t lengthByte;
        std::string readBack;
    };
    const Case cases[] = {
        {"NUL counted as the last character", "/usr/bin/tesob?compT1.gkv?", 27,
         "/usr/bin/tesob?compT1.gkv?"},
        {"a full 255-character text keeps no room for the NUL", std::string(255, 'c'), 255,
         std::string(255, 'c')},
        {"longer text is cut to 255", std::string(260, 'd'), 255, std::string(255, 'd')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockBuffer block = Filled(0x33);
        WriteForwardedCommandLine(block, c.text);
        EXPECT_EQ(block[0], c.lengthByte);
        EXPECT_EQ(ReadForwardedCommandLine(block), c.readBack);
    }
    BlockBuffer block{};
    WriteForwardedCommandLine(block, "a?b?");
    // The four characters take bytes 1 to 4 after the length byte, which places the NUL at 5.
    EXPECT_EQ(block[5], 0) << "the counted NUL is in the block";
}

}  // namespace
}  // namespace tesmo::protocol
