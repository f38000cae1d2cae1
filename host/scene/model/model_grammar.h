#pragma once
// The line grammar of model files (".gkv"): what a line is, which key it
// carries, how its numbers are read and which keys a part kind answers to.
// Pure text work with no scene objects, so it can be tested and timed alone.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/scene/table/part_kind.h"

namespace tesmo {

// What one model line turned out to be.
enum class ModelLineType {
    Ignored,  // a "[" line without "ob"
    Section,  // a section header; the word names the section
    Key,      // anything else, blank and comment lines included
};

struct ModelLine {
    ModelLineType type = ModelLineType::Ignored;
    // The section word or the key.
    std::string word;
    // Key lines: the value text, trailing blanks kept.
    std::string value;
};

// Splits one line by the model line grammar. Never fails: every text is some
// kind of line.
ModelLine ParseModelLine(std::string_view line);

// How a section word is handled.
struct SectionWord {
    // The section kind it sets (0 for unknown words and "connect").
    int kind = PartKindNone;
    // Whether the section creates a scene object and a part.
    bool createsPart = false;
};

// Looks a section word up; exact and case-sensitive.
SectionWord LookUpSectionWord(std::string_view word);

// Every key the loader acts on. Others (camera and envir settings, comments,
// blank lines, misspellings) are Unknown and ignored.
enum class ModelKey : std::uint8_t {
    Unknown,
    OName,
    Name,
    ParName,
    Pos,
    Rot,
    Scale,
    PosX,
    PosY,
    PosZ,
    RotX,
    RotY,
    RotZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    FrDifC,
    FrDifCRed,
    FrDifCGreen,
    FrDifCBlue,
    Transparent,
    ConstPos,
    GroupN,
    Size,
    SizeX,
    SizeY,
    SizeZ,
    TextureName,
    FormName,
    String,
    Rad,
    InRad,
    Radius,
    BotRad,
    TopRad,
    TopInRad,
    BotInRad,
    Height,
    ConHeight,
    Width,
    Stacks,
    Slices,
    STop,
    SBottom,
    UseMeshColour,
    LineCR,
    LineCG,
    LineCB,
    LineWidth,
    Node01X,
    Node01Y,
    Node01Z,
    Node02X,
    Node02Y,
    Node02Z,
};

// Looks a key up; exact and case-sensitive.
ModelKey LookUpModelKey(std::string_view key);

// The shape setting a key changes on a part of a given kind.
enum class ShapeSetting : std::uint8_t {
    None,      // the key means nothing for this kind
    CubeSize,  // width, height, depth from Values 1..3
    Width,
    Height,
    Depth,
    Radius,       // sphere radius, disk outer radius, torus major radius
    InnerRadius,  // disk inner radius
    MinorRadius,  // torus tube radius
    BottomRadius,
    TopRadius,
    BottomInnerRadius,
    TopInnerRadius,
    Stacks,  // stacks; torus rings
    Slices,  // slices; torus sides
    TopAngle,
    BottomAngle,
    UseMeshMaterials,
    LineRed,
    LineGreen,
    LineBlue,
    LineWidth,
    Node1X,
    Node1Y,
    Node1Z,
    Node2X,
    Node2Y,
    Node2Z,
};

// Which shape setting key changes on a part of kind partKind; None when the
// kind has no such key (a Size in a sphere, a Rad in a cube).
ShapeSetting ShapeSettingFor(int partKind, ModelKey key);

// The numbers of the latest key lines. Values keeps what earlier lines set
// past the end of a shorter line, as the loader expects.
class ModelNumbers {
public:
    static constexpr int kMaxValues = 50;

    // Reads a value text: Values from its comma-separated pieces (the first
    // 50), Number from the whole text.
    void Read(std::string_view valueText);

    // Values: Values[n] of the latest key lines, 1-based; 0 outside 1..50.
    float Values(int n) const;

    // Number: the whole value text of the latest key line read as one number.
    double Number() const { return number_; }

private:
    std::array<float, kMaxValues> values_{};
    double number_ = 0;
};

}  // namespace tesmo
