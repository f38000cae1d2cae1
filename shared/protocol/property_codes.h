#pragma once
// Property codes of GetPartProperty and SetPartProperty, and how their values
// travel: numbers, flags and colours as a float at offset 12 of the block, texts
// as a length-prefixed string (see block_layouts.h).

#include <cstdint>

namespace tesmo::protocol {

// Part number that stands for the object's last part.
inline constexpr std::int32_t LastPart = 9999;

// Which property of a part a request reads or changes. Values read from the
// block that are not listed are kept as they are and ignored by the receiver.
enum class PropertyCode : std::int32_t {
    // Position along X.
    PositionX = 1,
    // Position along Y.
    PositionY = 2,
    // Position along Z.
    PositionZ = 3,
    // First size value (width, radius, ... by part kind).
    Dimension1 = 4,
    // Second size value (height, ... by part kind).
    Dimension2 = 5,
    // Third size value (depth, bottom radius, ... by part kind).
    Dimension3 = 6,
    // Roll angle in degrees.
    RollAngle = 7,
    // Turn angle in degrees.
    TurnAngle = 8,
    // Pitch angle in degrees.
    PitchAngle = 9,
    // Scale along X.
    ScaleX = 10,
    // Scale along Y.
    ScaleY = 11,
    // Scale along Z.
    ScaleZ = 12,
    // Shown when the rounded value is not 0.
    Visible = 20,
    // Hint text shown while the pointer rests on the part.
    HintText = 21,
    // Dragged by the mouse instead of turning the camera when not 0.
    Movable = 23,
    // Texture from a picture name.
    TexturePicture = 25,
    // Texture rendered from an overlay text ("12:30|>fn:Arial|fs:44").
    TextOverlay = 26,
    // Free text kept with the part.
    PartString = 27,
    // Second free text kept with the part.
    PartNote = 28,
    // Texture showing a file's icon and name.
    FileIcon = 29,
    // Behaves as a push button (hand cursor, no drag) when not 0.
    ButtonPart = 30,
    // Spin and drift speeds as "key:number" pairs separated by "|".
    Motion = 31,
    // Front ambient colour.
    FrontAmbient = 32,
    // Front diffuse colour.
    FrontDiffuse = 33,
    // Front emission colour.
    FrontEmission = 34,
    // Front specular colour.
    FrontSpecular = 35,
    // Back ambient colour.
    BackAmbient = 36,
    // Back diffuse colour.
    BackDiffuse = 37,
    // Back emission colour.
    BackEmission = 38,
    // Back specular colour.
    BackSpecular = 39,
    // Mesh loaded from a file into a freeform part.
    MeshFile = 40,
    // Texture from a snapshot of the whole screen (value ignored).
    ScreenSnapshot = 1028,
};

// True for the properties whose value is a text rather than a number.
constexpr bool IsTextProperty(PropertyCode code) {
    switch (code) {
        case PropertyCode::HintText:
        case PropertyCode::TexturePicture:
        case PropertyCode::TextOverlay:
        case PropertyCode::PartString:
        case PropertyCode::PartNote:
        case PropertyCode::FileIcon:
        case PropertyCode::Motion:
        case PropertyCode::MeshFile:
            return true;
        default:
            return false;
    }
}

// True for the eight material colour properties.
constexpr bool IsColourProperty(PropertyCode code) {
    const auto value = static_cast<std::int32_t>(code);
    return value >= static_cast<std::int32_t>(PropertyCode::FrontAmbient) &&
           value <= static_cast<std::int32_t>(PropertyCode::BackSpecular);
}

}  // namespace tesmo::protocol
