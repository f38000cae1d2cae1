#pragma once
// The fixed layouts of the exchange block used by the thing commands: property
// requests and replies, part creation, camera height limits, the new parent of
// a part, and the command line a second runner hands over. Each writer fills
// only the bytes of its layout; each reader reads only those.

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/protocol/exchange_block.h"
#include "shared/protocol/property_codes.h"

namespace tesmo::protocol {

// Byte offsets of a property request.
inline constexpr std::size_t kRequestObjectOffset = 0;
inline constexpr std::size_t kRequestPartOffset = 4;
inline constexpr std::size_t kRequestCodeOffset = 8;
// Numeric value of a set request, numeric get reply, text get reply.
inline constexpr std::size_t kRequestValueOffset = 12;
// Text value of a set request (byte 12 is unused then).
inline constexpr std::size_t kRequestSetTextOffset = 13;

// The head of a GetPartProperty or SetPartProperty request.
struct PropertyRequest {
    // Object number; written by the runner, not read by the host.
    std::int32_t object = 0;
    // Part number, or LastPart.
    std::int32_t part = 0;
    PropertyCode code = PropertyCode::PositionX;

    friend bool operator==(const PropertyRequest&, const PropertyRequest&) = default;
};

// Writes object, part and code at 0, 4 and 8 (a get request).
void WritePropertyRequest(BlockSpan block, const PropertyRequest& request);
// Writes a numeric set request: the head and the float at 12.
void WritePropertySet(BlockSpan block, const PropertyRequest& request, float value);
// Writes a text set request: the head and a length-prefixed text at 13, cut to 255.
void WritePropertySetText(BlockSpan block, const PropertyRequest& request, std::string_view text);

// Reads the head of a request.
PropertyRequest ReadPropertyRequest(ConstBlockSpan block);
// The numeric value at 12: of a set request, or of a numeric get reply.
float ReadPropertyValue(ConstBlockSpan block);
// The text value of a set request (length-prefixed at 13).
std::string ReadPropertySetText(ConstBlockSpan block);

// Writes a numeric get reply (float at 12).
void WritePropertyReply(BlockSpan block, float value);
// Writes a text get reply (length-prefixed at 12, cut to 255).
void WritePropertyReplyText(BlockSpan block, std::string_view text);
// Reads a text get reply (length-prefixed at 12).
std::string ReadPropertyReplyText(ConstBlockSpan block);

// A flag value means true when it rounds (halves to even) to anything but 0.
bool FlagFromValue(float value);
// The float that carries a flag.
float ValueFromFlag(bool flag);
// A colour value (0x00BBGGRR) rounded back from its float; exact for 24 bits.
std::int32_t ColourFromValue(float value);
// The float that carries a colour value.
float ValueFromColour(std::int32_t colour);

// Part kinds a CreatePart request may ask for.
inline constexpr std::int32_t kCreateCube = 1;
inline constexpr std::int32_t kCreatePlane = 7;
inline constexpr std::int32_t kCreateDummyCube = 21;

// CreatePart in: the kind of the part to create, at 0.
void WriteCreateRequest(BlockSpan block, std::int32_t partKind);
std::int32_t ReadCreateRequest(ConstBlockSpan block);
// CreatePart out: the new part's number, at 0.
void WriteCreateReply(BlockSpan block, std::int32_t partNumber);
std::int32_t ReadCreateReply(ConstBlockSpan block);

// Lowest and highest camera height of SetCameraHeightLimits.
struct HeightLimits {
    float minimum = 0.0f;
    float maximum = 0.0f;

    friend bool operator==(const HeightLimits&, const HeightLimits&) = default;
};

// Writes the limits at 8 and 12; bytes 0-7 are left alone.
void WriteHeightLimits(BlockSpan block, const HeightLimits& limits);
HeightLimits ReadHeightLimits(ConstBlockSpan block);

// ReparentPart: the number of the part that becomes the new parent, at 0.
void WriteParentPart(BlockSpan block, std::int32_t parentPart);
std::int32_t ReadParentPart(ConstBlockSpan block);

// ForwardCommandLine: the second runner's command text, "?" separators kept,
// as a length-prefixed text whose last counted character is a NUL (dropped
// when the text already fills all 255 characters).
void WriteForwardedCommandLine(BlockSpan block, std::string_view commandText);
// Reads a forwarded command text without the NULs at its end.
std::string ReadForwardedCommandLine(ConstBlockSpan block);

}  // namespace tesmo::protocol
