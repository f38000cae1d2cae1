/*
 * Pins down how the text of a model file is understood, one stage at a time. A line is first split
 * into a type, a word and a value; a section's word then gives the part kind, and that kind
 * decides which shape setting a key may change. The value text is turned into numbers by
 * ModelNumbers, the one stage here that carries state from line to line. Most tests run a table of
 * cases and name the current one in the failure trace.
 */
#include "host/scene/model/model_grammar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesmo {
namespace {

struct LineCase {
    const char* name;
    std::string line;
    ModelLineType type;
    std::string word;
    std::string value;
};

// Only "ob" is taken off a header, so "[object cube]" leaves "ject" up to the next blank. In
// "Name]= ]x y" the key ends at the first bracket, the run of brackets, equals signs and blanks is
// skipped, and the blank inside "x y" stays. A line that is not a header is a key line, even when
// empty.
TEST(ModelGrammar, SplitsLinesIntoSectionsAndKeys) {
    const std::vector<LineCase> cases = {
        {"plain header", "[ob cube]", ModelLineType::Section, "cube", ""},
        {"header without blank after ob", "[obcube]", ModelLineType::Section, "cube", ""},
        {"blanks around ob and text after the word", "   [  ob   sphere ] left out",
         ModelLineType::Section, "sphere", ""},
        {"header that spells out object keeps the rest as the word", "[object cube]",
         ModelLineType::Section, "ject", ""},
        {"header without ob is ignored", "[cube]", ModelLineType::Ignored, "", ""},
        {"header cut short is ignored, not read past", "[o", ModelLineType::Ignored, "", ""},
        {"bare ob header has an empty word", "[ob", ModelLineType::Section, "", ""},
        {"key with a blank", "Pos 1,2,3", ModelLineType::Key, "Pos", "1,2,3"},
        {"key with = and blanks", "  Pos =  1,2", ModelLineType::Key, "Pos", "1,2"},
        {"] and = are all skipped after the key", "Name]= ]x y", ModelLineType::Key, "Name", "x y"},
        {"trailing blanks stay in the value", "TextureName a.bmp  ", ModelLineType::Key,
         "TextureName", "a.bmp  "},
        {"blank line is a key line with an empty key", "", ModelLineType::Key, "", ""},
        {"comment line is an unknown key", "// the case", ModelLineType::Key, "//", "the case"},
        {"a tab is not a blank", "\tPos 1", ModelLineType::Key, "\tPos", "1"},
        {"key without value", "OName", ModelLineType::Key, "OName", ""},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ModelLine got = ParseModelLine(c.line);
        EXPECT_EQ(got.type, c.type);
        EXPECT_EQ(got.word, c.word);
        EXPECT_EQ(got.value, c.value);
    }
}

// A known kind need not create a part: camera and data have kinds but createsPart is false.
// Matching takes the whole word and its case, so "Cube" and "cubes" are unknown.
TEST(ModelGrammar, SectionWordsAreExactAndOnlySomeCreateParts) {
    struct Case {
        const char* word;
        int kind;
        bool createsPart;
    };
    const std::vector<Case> cases = {
        {"cube", PartKindCube, true},       {"Cube", PartKindNone, false},
        {"camera", PartKindCamera, false},  {"connect", PartKindNone, false},
        {"unit", PartKindUnit, true},       {"tube", PartKindTube, true},
        {"pointer", PartKindPointer, true}, {"data", PartKindData, false},
        {"cubes", PartKindNone, false},     {"", PartKindNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const SectionWord got = LookUpSectionWord(c.word);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.createsPart, c.createsPart);
    }
}

// The key is looked up without regard to the part, then the kind decides what it means: SizeY of a
// sprite sets Height, while the key Height in a cone sets nothing.
TEST(ModelGrammar, KeysOnlyChangeTheShapeOfTheirOwnKind) {
    struct Case {
        const char* name;
        int kind;
        const char* key;
        ShapeSetting setting;
    };
    const std::vector<Case> cases = {
        {"Size in a cube", PartKindCube, "Size", ShapeSetting::CubeSize},
        {"Size in a sphere does nothing", PartKindSphere, "Size", ShapeSetting::None},
        {"Rad in a cube does nothing", PartKindCube, "Rad", ShapeSetting::None},
        {"Rad in a sphere", PartKindSphere, "Rad", ShapeSetting::Radius},
        {"cone height comes from ConHeight", PartKindCone, "ConHeight", ShapeSetting::Height},
        {"Height in a cone does nothing", PartKindCone, "Height", ShapeSetting::None},
        {"BotRad of a torus is its tube", PartKindTorus, "BotRad", ShapeSetting::MinorRadius},
        {"SizeY of a sprite", PartKindSprite, "SizeY", ShapeSetting::Height},
        {"light has no keys", PartKindLight, "Size", ShapeSetting::None},
        {"keys are case-sensitive", PartKindCube, "size", ShapeSetting::None},
        {"UseMeshColor only in a freeform", PartKindActor, "UseMeshColor", ShapeSetting::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShapeSettingFor(c.kind, LookUpModelKey(c.key)), c.setting);
    }
}

// Read overwrites only the entries its line supplies: "5" after "1,2,3" leaves 5, 2, 3. Code using
// a later entry may therefore get one from an earlier line.
TEST(ModelGrammar, ValuesKeepLaterEntriesOfLongerEarlierLines) {
    ModelNumbers numbers;
    numbers.Read("1,2,3");
    numbers.Read("5");
    EXPECT_FLOAT_EQ(numbers.Values(1), 5);
    EXPECT_FLOAT_EQ(numbers.Values(2), 2);
    EXPECT_FLOAT_EQ(numbers.Values(3), 3);
    EXPECT_DOUBLE_EQ(numbers.Number(), 5);
}

// An empty or non-numeric entry counts as 0 and keeps its place, so ",4" gives 0 and 4; trailing
// text is dropped, so "7x" gives 7.
TEST(ModelGrammar, ReadsNumbersByTheSharedRule) {
    struct Case {
        const char* text;
        std::vector<float> values;
        double number;
    };
    const std::vector<Case> cases = {
        {"1.5e1, -2,  +.5", {15, -2, 0.5F}, 15},
        {",4", {0, 4}, 0},
        {"abc,7x", {0, 7}, 0},
        {"0, 90 ,0", {0, 90, 0}, 0},
        {"2.5 3", {2.5F}, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Made anew for each case, since values kept from a longer earlier case could hide a
        // missing one.
        ModelNumbers numbers;
        numbers.Read(c.text);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_FLOAT_EQ(numbers.Values(static_cast<int>(i) + 1), c.values[i]);
        }
        EXPECT_DOUBLE_EQ(numbers.Number(), c.number);
    }
}

// Entries count from 1. Of the 60 written, 50 is the last kept; asking for 51 or 0 yields 0.
TEST(ModelGrammar, KeepsOnlyTheFirstFiftyValues) {
    std::string text;
    for (int i = 1; i <= 60; ++i) {
        text += std::to_string(i) + ",";
    }
    ModelNumbers numbers;
    numbers.Read(text);
    EXPECT_FLOAT_EQ(numbers.Values(50), 50);
    EXPECT_FLOAT_EQ(numbers.Values(51), 0);
    EXPECT_FLOAT_EQ(numbers.Values(0), 0);
}

}  // namespace
}  // namespace tesmo
