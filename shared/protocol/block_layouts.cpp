/*
 * Maps requests, replies and small records to fixed byte offsets of the exchange block and back. A
 * property request begins with a head of three integers, and a set request adds a number or a
 * length-prefixed text. A property reply starts after that head and leaves it in place, while a
 * create reply overwrites the kind its request carried. Bounds checks and the cutting of long text
 * are left to the block functions called here.
 */
#include "shared/protocol/block_layouts.h"

#include "shared/text/number_reading.h"

namespace tesmo::protocol {

namespace {

// Offsets of the camera height limits; bytes 0-7 carry nothing.
constexpr std::size_t kMinimumHeightOffset = 8;
constexpr std::size_t kMaximumHeightOffset = 12;

}  // namespace

void WritePropertyRequest(BlockSpan block, const PropertyRequest& request) {
    WriteInt32(block, kRequestObjectOffset, request.object);
    WriteInt32(block, kRequestPartOffset, request.part);
    WriteInt32(block, kRequestCodeOffset, static_cast<std::int32_t>(request.code));
}

void WritePropertySet(BlockSpan block, const PropertyRequest& request, float value) {
    WritePropertyRequest(block, request);
    WriteFloat32(block, kRequestValueOffset, value);
}

void WritePropertySetText(BlockSpan block, const PropertyRequest& request, std::string_view text) {
    WritePropertyRequest(block, request);
    // With "abc", byte 13 holds 3 and bytes 14 to 16 the letters; byte 12 keeps its old content.
    WritePText(block, text, kRequestSetTextOffset);
}

PropertyRequest ReadPropertyRequest(ConstBlockSpan block) {
    return {ReadInt32(block, kRequestObjectOffset), ReadInt32(block, kRequestPartOffset),
            static_cast<PropertyCode>(ReadInt32(block, kRequestCodeOffset))};
}

float ReadPropertyValue(ConstBlockSpan block) {
    return ReadFloat32(block, kRequestValueOffset);
}

std::string ReadPropertySetText(ConstBlockSpan block) {
    return ReadPText(block, kRequestSetTextOffset);
}

void WritePropertyReply(BlockSpan block, float value) {
    WriteFloat32(block, kRequestValueOffset, value);
}

void WritePropertyReplyText(BlockSpan block, std::string_view text) {
    // Starts one byte earlier than the text of a set request, so the two text readers are not
    // interchangeable.
    WritePText(block, text, kRequestValueOffset);
}

std::string ReadPropertyReplyText(ConstBlockSpan block) {
    return ReadPText(block, kRequestValueOffset);
}

bool FlagFromValue(float value) {
    // 0.4 rounds to 0 and gives false; -1 gives true.
    return RoundToInt(value) != 0;
}

float ValueFromFlag(bool flag) {
    return flag ? 1.0f : 0.0f;
}

std::int32_t ColourFromValue(float value) {
    return RoundToInt(value);
}

float ValueFromColour(std::int32_t colour) {
    // A float holds every whole number up to 16777216, so 0x00FFFFFF survives, but 16777217 would
    // become 16777216.
    return static_cast<float>(colour);
}

void WriteCreateRequest(BlockSpan block, std::int32_t partKind) {
    WriteInt32(block, 0, partKind);
}

std::int32_t ReadCreateRequest(ConstBlockSpan block) {
    return ReadInt32(block, 0);
}

void WriteCreateReply(BlockSpan block, std::int32_t partNumber) {
    WriteInt32(block, 0, partNumber);
}

std::int32_t ReadCreateReply(ConstBlockSpan block) {
    return ReadInt32(block, 0);
}

void WriteHeightLimits(BlockSpan block, const HeightLimits& limits) {
    WriteFloat32(block, kMinimumHeightOffset, limits.minimum);
    WriteFloat32(block, kMaximumHeightOffset, limits.maximum);
}

HeightLimits ReadHeightLimits(ConstBlockSpan block) {
    return {ReadFloat32(block, kMinimumHeightOffset), ReadFloat32(block, kMaximumHeightOffset)};
}

void WriteParentPart(BlockSpan block, std::int32_t parentPart) {
    WriteInt32(block, 0, parentPart);
}

std::int32_t ReadParentPart(ConstBlockSpan block) {
    return ReadInt32(block, 0);
}

void WriteForwardedCommandLine(BlockSpan block, std::string_view commandText) {
    std::string text(commandText);
    // The NUL goes on before the cut to 255, so "ab" is stored with length 3 and a 255-character
    // text loses only its NUL.
    text.push_back('\0');
    WritePText(block, text, 0);
}

std::string ReadForwardedCommandLine(ConstBlockSpan block) {
    std::string text = ReadPText(block, 0);
    // Drops all NULs at the end, not just one; the empty check keeps back() off an empty string.
    while (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

}  // namespace tesmo::protocol
