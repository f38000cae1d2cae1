/*
 * Turns one line of model text into a section header, a key with its value, or a line to skip, and
 * tells what the words in it stand for. ParseModelLine only cuts the text; the word it yields goes
 * to LookUpSectionWord or LookUpModelKey, and a key together with a part kind goes to
 * ShapeSettingFor. The three lookups scan constant tables and answer with a neutral value when
 * nothing matches, so unknown words are no error. ModelNumbers is the one piece with state: it
 * carries numbers over from one key line to the next.
 */
#include "host/scene/model/model_grammar.h"

#include <algorithm>
#include <utility>

#include "shared/text/number_reading.h"
#include "shared/text/text_helpers.h"

namespace tesmo {

namespace {

// These characters both end a key and are skipped before its value. A tab is not among them, so it
// would become part of the key.
bool IsKeyEnd(char c) {
    return c == ' ' || c == '=' || c == ']';
}

// Returns text.size() when only blanks are left, which substr still accepts as a start.
std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    return i;
}

struct NamedKey {
    std::string_view name;
    ModelKey key;
};

// Matching is by exact spelling, so "string" must stay lower case and "UseMeshColor" is the
// spelling files use for UseMeshColour. A ModelKey without a row here can never come out of
// LookUpModelKey.
constexpr NamedKey kKeys[] = {
    {"OName", ModelKey::OName},
    {"Name", ModelKey::Name},
    {"ParName", ModelKey::ParName},
    {"Pos", ModelKey::Pos},
    {"Rot", ModelKey::Rot},
    {"Scale", ModelKey::Scale},
    {"PosX", ModelKey::PosX},
    {"PosY", ModelKey::PosY},
    {"PosZ", ModelKey::PosZ},
    {"RotX", ModelKey::RotX},
    {"RotY", ModelKey::RotY},
    {"RotZ", ModelKey::RotZ},
    {"ScaleX", ModelKey::ScaleX},
    {"ScaleY", ModelKey::ScaleY},
    {"ScaleZ", ModelKey::ScaleZ},
    {"FrDifC", ModelKey::FrDifC},
    {"FrDifCRed", ModelKey::FrDifCRed},
    {"FrDifCGreen", ModelKey::FrDifCGreen},
    {"FrDifCBlue", ModelKey::FrDifCBlue},
    {"Transparent", ModelKey::Transparent},
    {"ConstPos", ModelKey::ConstPos},
    {"GroupN", ModelKey::GroupN},
    {"Size", ModelKey::Size},
    {"SizeX", ModelKey::SizeX},
    {"SizeY", ModelKey::SizeY},
    {"SizeZ", ModelKey::SizeZ},
    {"TextureName", ModelKey::TextureName},
    {"FormName", ModelKey::FormName},
    {"string", ModelKey::String},
    {"Rad", ModelKey::Rad},
    {"InRad", ModelKey::InRad},
    {"Radius", ModelKey::Radius},
    {"BotRad", ModelKey::BotRad},
    {"TopRad", ModelKey::TopRad},
    {"TopInRad", ModelKey::TopInRad},
    {"BotInRad", ModelKey::BotInRad},
    {"Height", ModelKey::Height},
    {"ConHeight", ModelKey::ConHeight},
    {"Width", ModelKey::Width},
    {"Stacks", ModelKey::Stacks},
    {"Slices", ModelKey::Slices},
    {"STop", ModelKey::STop},
    {"SBottom", ModelKey::SBottom},
    {"UseMeshColor", ModelKey::UseMeshColour},
    {"LineCR", ModelKey::LineCR},
    {"LineCG", ModelKey::LineCG},
    {"LineCB", ModelKey::LineCB},
    {"LineWidth", ModelKey::LineWidth},
    {"Node01X", ModelKey::Node01X},
    {"Node01Y", ModelKey::Node01Y},
    {"Node01Z", ModelKey::Node01Z},
    {"Node02X", ModelKey::Node02X},
    {"Node02Y", ModelKey::Node02Y},
    {"Node02Z", ModelKey::Node02Z},
};

struct NamedSection {
    std::string_view word;
    // The second value decides whether the loader makes an object and a part. Where it is false,
    // the header still changes the loader's section kind.
    SectionWord section;
};

constexpr NamedSection kSections[] = {
    {"cube", {PartKindCube, true}},           {"sphere", {PartKindSphere, true}},
    {"cone", {PartKindCone, true}},           {"cylinder", {PartKindCylinder, true}},
    {"camera", {PartKindCamera, false}},      {"plane", {PartKindPlane, true}},
    {"envir", {PartKindEnvironment, false}},  {"data", {PartKindData, false}},
    {"freeform", {PartKindFreeForm, true}},   {"light", {PartKindLight, true}},
    {"line", {PartKindLine, true}},           {"connect", {PartKindNone, false}},
    {"actor", {PartKindActor, true}},         {"sprite", {PartKindSprite, true}},
    {"unit", {PartKindUnit, true}},           {"zastavka", {PartKindSplash, false}},
    {"view", {PartKindView, false}},          {"uobl", {PartKindArea, false}},
    {"dummycube", {PartKindDummyCube, true}}, {"disk", {PartKindDisk, true}},
    {"tube", {PartKindTube, true}},           {"torus", {PartKindTorus, true}},
    {"pointer", {PartKindPointer, true}},
};

// Per part kind, the keys that change its shape. Kinds not listed (light,
// actor, unit, dummycube, pointer) have no keys of their own.
struct KindKey {
    int kind;
    ModelKey key;
    ShapeSetting setting;
};

// One key can mean different settings by kind: BotRad is the bottom radius of a cone but the tube
// radius of a torus, and SizeX is the width of a cube or a sprite. Each pair of kind and key
// occurs once, so the order of rows does not matter.
constexpr KindKey kKindKeys[] = {
    {PartKindCube, ModelKey::Size, ShapeSetting::CubeSize},
    {PartKindCube, ModelKey::SizeX, ShapeSetting::Width},
    {PartKindCube, ModelKey::SizeY, ShapeSetting::Height},
    {PartKindCube, ModelKey::SizeZ, ShapeSetting::Depth},
    {PartKindSphere, ModelKey::Rad, ShapeSetting::Radius},
    {PartKindSphere, ModelKey::Stacks, ShapeSetting::Stacks},
    {PartKindSphere, ModelKey::Slices, ShapeSetting::Slices},
    {PartKindSphere, ModelKey::STop, ShapeSetting::TopAngle},
    {PartKindSphere, ModelKey::SBottom, ShapeSetting::BottomAngle},
    {PartKindCone, ModelKey::BotRad, ShapeSetting::BottomRadius},
    {PartKindCone, ModelKey::ConHeight, ShapeSetting::Height},
    {PartKindCone, ModelKey::Stacks, ShapeSetting::Stacks},
    {PartKindCone, ModelKey::Slices, ShapeSetting::Slices},
    {PartKindCylinder, ModelKey::BotRad, ShapeSetting::BottomRadius},
    {PartKindCylinder, ModelKey::TopRad, ShapeSetting::TopRadius},
    {PartKindCylinder, ModelKey::Height, ShapeSetting::Height},
    {PartKindCylinder, ModelKey::Stacks, ShapeSetting::Stacks},
    {PartKindCylinder, ModelKey::Slices, ShapeSetting::Slices},
    {PartKindPlane, ModelKey::Width, ShapeSetting::Width},
    {PartKindPlane, ModelKey::Height, ShapeSetting::Height},
    {PartKindFreeForm, ModelKey::UseMeshColour, ShapeSetting::UseMeshMaterials},
    {PartKindLine, ModelKey::LineCR, ShapeSetting::LineRed},
    {PartKindLine, ModelKey::LineCG, ShapeSetting::LineGreen},
    {PartKindLine, ModelKey::LineCB, ShapeSetting::LineBlue},
    {PartKindLine, ModelKey::LineWidth, ShapeSetting::LineWidth},
    {PartKindLine, ModelKey::Node01X, ShapeSetting::Node1X},
    {PartKindLine, ModelKey::Node01Y, ShapeSetting::Node1Y},
    {PartKindLine, ModelKey::Node01Z, ShapeSetting::Node1Z},
    {PartKindLine, ModelKey::Node02X, ShapeSetting::Node2X},
    {PartKindLine, ModelKey::Node02Y, ShapeSetting::Node2Y},
    {PartKindLine, ModelKey::Node02Z, ShapeSetting::Node2Z},
    {PartKindSprite, ModelKey::SizeX, ShapeSetting::Width},
    {PartKindSprite, ModelKey::SizeY, ShapeSetting::Height},
    {PartKindDisk, ModelKey::Rad, ShapeSetting::Radius},
    {PartKindDisk, ModelKey::InRad, ShapeSetting::InnerRadius},
    {PartKindDisk, ModelKey::Slices, ShapeSetting::Slices},
    {PartKindTube, ModelKey::TopRad, ShapeSetting::TopRadius},
    {PartKindTube, ModelKey::TopInRad, ShapeSetting::TopInnerRadius},
    {PartKindTube, ModelKey::BotRad, ShapeSetting::BottomRadius},
    {PartKindTube, ModelKey::BotInRad, ShapeSetting::BottomInnerRadius},
    {PartKindTube, ModelKey::Height, ShapeSetting::Height},
    {PartKindTube, ModelKey::Stacks, ShapeSetting::Stacks},
    {PartKindTube, ModelKey::Slices, ShapeSetting::Slices},
    {PartKindTorus, ModelKey::Radius, ShapeSetting::Radius},
    {PartKindTorus, ModelKey::BotRad, ShapeSetting::MinorRadius},
    {PartKindTorus, ModelKey::Stacks, ShapeSetting::Stacks},
    {PartKindTorus, ModelKey::Slices, ShapeSetting::Slices},
};

}  // namespace

// Blanks before the first character are dropped. "[ob cube]" gives a Section with word "cube";
// "PosX = 1.5" gives a Key with word "PosX" and value "1.5".
ModelLine ParseModelLine(std::string_view line) {
    const std::size_t start = SkipBlanks(line, 0);
    ModelLine out;
    if (start < line.size() && line[start] == '[') {
        std::size_t i = SkipBlanks(line, start + 1);
        // A line that ends right after "[" gives an empty piece here and is Ignored, as substr
        // accepts a start equal to the size.
        if (line.substr(i, 2) != "ob") {
            return out;
        }
        // No blank is needed after "ob", so "[obcube]" reads like "[ob cube]". A bare "[ob]" gives
        // an empty word, which the lookup treats as unknown.
        i = SkipBlanks(line, i + 2);
        std::size_t end = i;
        // Unlike a key, a section word is not ended by "=": "[ob cube=1]" gives "cube=1", which
        // matches no section.
        while (end < line.size() && line[end] != ' ' && line[end] != ']') {
            ++end;
        }
        out.type = ModelLineType::Section;
        out.word.assign(line.substr(i, end - i));
        return out;
    }
    std::size_t end = start;
    while (end < line.size() && !IsKeyEnd(line[end])) {
        ++end;
    }
    std::size_t valueStart = end;
    // The whole run of separators goes, so a value can't begin with a blank, "=" or "]". Further
    // in, those characters are kept: "Name=a = b" has the value "a = b".
    while (valueStart < line.size() && IsKeyEnd(line[valueStart])) {
        ++valueStart;
    }
    out.type = ModelLineType::Key;
    out.word.assign(line.substr(start, end - start));
    // A key standing alone leaves valueStart at the end of the line and gives an empty value.
    out.value.assign(line.substr(valueStart));
    return out;
}

SectionWord LookUpSectionWord(std::string_view word) {
    for (const NamedSection& entry : kSections) {
        if (entry.word == word) {
            return entry.section;
        }
    }
    // The default has kind PartKindNone and creates no part, which is just what the "connect" row
    // says.
    return {};
}

ModelKey LookUpModelKey(std::string_view key) {
    for (const NamedKey& entry : kKeys) {
        if (entry.name == key) {
            return entry.key;
        }
    }
    return ModelKey::Unknown;
}

ShapeSetting ShapeSettingFor(int partKind, ModelKey key) {
    for (const KindKey& entry : kKindKeys) {
        if (entry.kind == partKind && entry.key == key) {
            return entry.setting;
        }
    }
    return ShapeSetting::None;
}

void ModelNumbers::Read(std::string_view valueText) {
    const std::vector<TextPiece> pieces = SplitPositions(valueText, ",");
    // Pieces past the fiftieth are dropped here, which keeps the writes inside values_.
    const std::size_t kept = std::min<std::size_t>(pieces.size(), kMaxValues);
    for (std::size_t i = 0; i < kept; ++i) {
        // Piece starts count from 1, hence the step back for substr. Entries past the last piece
        // are left alone: after "1,2,3", a line with "2" leaves Values 1 to 3 as 2, 2, 3.
        values_[i] =
            static_cast<float>(ReadNumber(valueText.substr(pieces[i].start - 1, pieces[i].length)));
    }
    number_ = ReadNumber(valueText);
}

float ModelNumbers::Values(int n) const {
    // The range check comes before the cast, since n = 0 would turn into a huge index.
    return n >= 1 && n <= kMaxValues ? values_[static_cast<std::size_t>(n - 1)] : 0.0F;
}

}  // namespace tesmo
