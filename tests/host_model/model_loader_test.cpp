/*
 * Feeds the model loader inline lines or fixture files and checks the part records, scene nodes
 * and result it leaves. A ModelTestScene supplies the target object and scripts the random draws,
 * so generated names such as door_BAK can be written out in the expectations; a test that needs
 * other draws must set them before it loads. The table-driven tests build a new scene for each
 * row, because loads into one object add up. Line splitting is checked apart from any scene, and a
 * seeded run of random lines closes the file.
 */
#include "host/scene/model/model_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "scene3d/flat_shapes.h"
#include "scene3d/free_form.h"
#include "scene3d/helpers.h"
#include "scene3d/shapes.h"
#include "shared/text/random_text.h"
#include "tests/host_model/model_test_scene.h"

namespace tesmo {
namespace {

using testing::CurrentDirectory;
using testing::FixtureDir;
using testing::ModelTestScene;

// Each axis is compared on its own within gtest's float tolerance, so a failure shows which one is
// off. Failures are reported at these lines, so callers that loop add a SCOPED_TRACE.
void ExpectAt(const scene3d::Node& node, float x, float y, float z) {
    EXPECT_FLOAT_EQ(node.Position().x(), x);
    EXPECT_FLOAT_EQ(node.Position().y(), y);
    EXPECT_FLOAT_EQ(node.Position().z(), z);
}

class ModelLoaderTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for every test, so the part count and the scripted draws
    // start over each time.
    ModelTestScene t;
    // Tests pass bare file names such as "door.gkv", which are found only while the fixture folder
    // is the current directory.
    CurrentDirectory inFixtures{FixtureDir()};
};

TEST_F(ModelLoaderTest, NamesAPartWithTheLoadSuffix) {
    // The host's own random source, not a scripted one.
    t.context.randomSyllables = [this](int count) { return RandomSyllables(t.host.random, count); };
    const ModelLoadResult result = t.LoadFile("door.gkv");
    ASSERT_TRUE(result.Ok()) << result.error;
    ASSERT_EQ(t.object->PartCount, 1);
    const PartRecord& door = t.Part(1);
    // door, "_", then consonant, vowel, consonant.
    const std::string consonants = "BCDFGHJKLMNPQRSTVWXYZ";
    // Five characters of "door_" and three drawn letters make eight. The length must hold before
    // the letters at 5, 6 and 7 are read below.
    ASSERT_EQ(door.SceneName.size(), 8U) << door.SceneName;
    EXPECT_EQ(door.SceneName.substr(0, 5), "door_");
    EXPECT_NE(consonants.find(door.SceneName[5]), std::string::npos) << door.SceneName;
    EXPECT_NE(std::string("AEIOU").find(door.SceneName[6]), std::string::npos) << door.SceneName;
    EXPECT_NE(consonants.find(door.SceneName[7]), std::string::npos) << door.SceneName;
    EXPECT_EQ(door.SceneObject->Name(), door.SceneName);
    EXPECT_EQ(door.Kind, PartKindCube);
    EXPECT_EQ(door.SceneObject->Parent(), t.object->Root);
    ExpectAt(*door.SceneObject, 1, 2, 3);
    EXPECT_EQ(door.SceneObject->GetMaterial().front.diffuse, (scene3d::Colour{1, 1, 1, 1}));
}

// One suffix is drawn per load and shared by its parts, so the first load makes box_BAK and the
// second box_DOF. That suffix is what tells the second lid which of the two boxes is its own.
TEST_F(ModelLoaderTest, TwoLoadsIntoOneObjectParentWithinTheirOwnSet) {
    t.suffixes = {"BAK", "DOF"};
    ASSERT_TRUE(t.LoadFile("lid_on_box.gkv").Ok());
    ASSERT_TRUE(t.LoadFile("lid_on_box.gkv").Ok());
    ASSERT_EQ(t.object->PartCount, 4);
    EXPECT_EQ(t.Part(1).SceneName, "box_BAK");
    EXPECT_EQ(t.Part(3).SceneName, "box_DOF");
    EXPECT_EQ(t.PartNode(2).Parent(), &t.PartNode(1));
    EXPECT_EQ(t.PartNode(4).Parent(), &t.PartNode(3));
    // Still one child: the second lid did not land under the first box.
    EXPECT_EQ(t.PartNode(1).ChildCount(), 1);
}

// Error lines count from 1. The load stops at the failing line without undoing anything, so parts
// made before it remain in the object.
TEST(ModelLoaderCases, AnErrorEndsTheLoadAtItsLineAndKeepsWhatCameBefore) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string error;
        int errorLine;
        int partsKept;
    };
    const std::vector<Case> cases = {
        {"second unnamed part clashes with the first",
         {"[ob cube]", "[ob cube]", "OName never"},
         "A component named ABC already exists",
         2,
         1},
        {"clash ignores case",
         {"[ob cube]", "OName Door", "[ob cube]", "OName door"},
         "A component named door_BAK already exists",
         4,
         2},
        {"a name that is no identifier",
         {"[ob cube]", "OName 9lives"},
         "''9lives_BAK'' is not a valid component name",
         2,
         1},
        {"trailing blanks make the name invalid",
         {"[ob cube]", "OName door "},
         "''door _BAK'' is not a valid component name",
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelTestScene s;
        const ModelLoadResult result = s.Load(c.lines);
        // The lines were read even though their content was refused; read and error are separate
        // answers.
        EXPECT_TRUE(result.read);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.errorLine, c.errorLine);
        EXPECT_EQ(s.object->PartCount, c.partsKept);
        // Root must have as many children as there are records, so a refused section leaves no
        // stray node behind.
        EXPECT_EQ(s.object->Root->ChildCount(), c.partsKept);
    }
}

TEST_F(ModelLoaderTest, DuplicateNameFromAFileNamesItsLineAndKeepsTheFirstCube) {
    const ModelLoadResult result = t.LoadFile("unnamed_cubes.gkv");
    EXPECT_EQ(result.error, "A component named ABC already exists");
    EXPECT_EQ(result.errorFile, "unnamed_cubes.gkv");
    EXPECT_EQ(result.errorLine, 4);
    ASSERT_EQ(t.object->PartCount, 1);
    EXPECT_EQ(t.PartNode(1).Name(), "ABC");
    // The node carries the provisional name ABC, but the record's SceneName stays empty because no
    // OName was accepted for this part.
    EXPECT_EQ(t.Part(1).SceneName, "");
    ExpectAt(t.PartNode(1), 1, 0, 0);
}

// The third cube has no OName and keeps the name ABC, so the fourth header clashes with it and
// ends the load with three parts.
TEST_F(ModelLoaderTest, AFailedLoadHangsNoPartUnderItsParent) {
    const ModelLoadResult result = t.Load(
        {"[ob cube]", "OName a", "[ob cube]", "OName b", "ParName a", "[ob cube]", "[ob cube]"});
    EXPECT_FALSE(result.error.empty());
    ASSERT_EQ(t.object->PartCount, 3);
    // b asked for a as its parent much earlier than the failing line, yet it is still below Root:
    // parents are applied only after all lines have been read without an error.
    EXPECT_EQ(t.PartNode(2).Parent(), t.object->Root);
}

// "Pos 5" gives only its first number. The other two keep what "Rot 0,90,0" left in their places,
// so the position becomes 5,90,0, while the turn angle stays 90.
TEST_F(ModelLoaderTest, ValuesCarryOverFromLongerEarlierLines) {
    ASSERT_TRUE(t.Load({"[ob cube]", "OName a", "Rot 0,90,0", "Pos 5"}).Ok());
    ExpectAt(t.PartNode(1), 5, 90, 0);
    EXPECT_FLOAT_EQ(t.PartNode(1).TurnAngle(), 90);
}

// The parts of the inner model hang below Root and not below the holder, so the holder's 10,0,0
// has to be added to their own positions. A part hung under another inner part gets it through its
// parent, and adding it again would count it twice.
TEST_F(ModelLoaderTest, SubModelOffsetMovesOnlyTopLevelParts) {
    t.suffixes = {"BAK", "DOF"};
    ASSERT_TRUE(t.LoadFile("unit_outer.gkv").Ok());
    ASSERT_EQ(t.object->PartCount, 5);
    scene3d::Node& holder = t.PartNode(1);
    EXPECT_FALSE(holder.Visible());
    ExpectAt(holder, 10, 0, 0);
    EXPECT_EQ(t.Part(1).FormFile, "unit_inner.gkv");
    struct Case {
        const char* name;
        int part;
        std::string sceneName;
        float x, y, z;
        int parentPart;  // 0: the object's Root
    };
    // With the offset of 10, an x of 2 becomes 12 for top and an x of 1 becomes 11 for side. The
    // two parts hung under part 3 keep their plain 2 and 1.
    const std::vector<Case> cases = {
        {"PosX on a top-level part adds the offset", 2, "top_DOF", 12, 0, 0, 0},
        {"Pos on a top-level part adds the offset", 3, "side_DOF", 11, 1, 1, 0},
        {"PosX on a hung part does not", 4, "hungx_DOF", 2, 0, 0, 3},
        {"Pos on a hung part does not", 5, "hung_DOF", 1, 1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.Part(c.part).SceneName, c.sceneName);
        ExpectAt(t.PartNode(c.part), c.x, c.y, c.z);
        const scene3d::Node* parent =
            c.parentPart == 0 ? t.object->Root : &t.PartNode(c.parentPart);
        EXPECT_EQ(t.PartNode(c.part).Parent(), parent);
    }
}

// Each check casts the node by reference, which throws std::bad_cast for another type, so a row
// also proves that the section word made the right kind of node.
TEST(ModelLoaderCases, ShapeKeysApplyOnlyToTheirKind) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::function<void(scene3d::Node&)> check;
    };
    const std::vector<Case> cases = {
        {"Size in a sphere does nothing",
         {"[ob sphere]", "OName s", "Size 5,5,5"},
         [](scene3d::Node& n) {
             // 0.5 is the radius a sphere section starts with, so the Size line left it alone.
             EXPECT_FLOAT_EQ(dynamic_cast<scene3d::Sphere&>(n).Radius(), 0.5F);
         }},
        {"Rad in a cube does nothing",
         {"[ob cube]", "OName c", "Rad 3"},
         [](scene3d::Node& n) {
             auto& cube = dynamic_cast<scene3d::Cube&>(n);
             EXPECT_FLOAT_EQ(cube.Width(), 1);
             EXPECT_FLOAT_EQ(cube.Height(), 1);
         }},
        {"Size in a cube takes three values",
         {"[ob cube]", "OName c", "Size 2,3,4"},
         [](scene3d::Node& n) {
             auto& cube = dynamic_cast<scene3d::Cube&>(n);
             EXPECT_FLOAT_EQ(cube.Width(), 2);
             EXPECT_FLOAT_EQ(cube.Height(), 3);
             EXPECT_FLOAT_EQ(cube.Depth(), 4);
         }},
        {"sphere divisions are rounded halves to even",
         {"[ob sphere]", "OName s", "Rad 2", "Slices 12.5", "Stacks 7.5"},
         [](scene3d::Node& n) {
             auto& sphere = dynamic_cast<scene3d::Sphere&>(n);
             EXPECT_FLOAT_EQ(sphere.Radius(), 2);
             // The two values work as a pair: rounding halves up would give 13 and 8, cutting off
             // would give 12 and 7, and only halves to even gives 12 and 8.
             EXPECT_EQ(sphere.Slices(), 12);
             EXPECT_EQ(sphere.Stacks(), 8);
         }},
        {"torus BotRad is the tube, Stacks the rings",
         {"[ob torus]", "OName t", "Radius 3", "BotRad 0.25", "Stacks 9"},
         [](scene3d::Node& n) {
             auto& torus = dynamic_cast<scene3d::Torus&>(n);
             EXPECT_FLOAT_EQ(torus.MajorRadius(), 3);
             EXPECT_FLOAT_EQ(torus.MinorRadius(), 0.25F);
             EXPECT_EQ(torus.Rings(), 9);
         }},
        {"line second node and colour",
         {"[ob line]", "OName l", "Node02X 7", "LineCG 0.5"},
         [](scene3d::Node& n) {
             auto& line = dynamic_cast<scene3d::Lines&>(n);
             ASSERT_EQ(line.Nodes().size(), 2U);
             // Node02X replaces x alone. The two 4s come from the scene's fixed line coordinate,
             // which stands in for a random one.
             EXPECT_EQ(line.Nodes()[1], QVector3D(7, 4, 4));
             EXPECT_FLOAT_EQ(line.LineColour().g, 0.5F);
         }},
        {"dummycube Size is its cube size, FrDifCRed its edge",
         {"[ob dummycube]", "OName d", "Size 4", "FrDifCRed 0.5", "FrDifC 0,0,0"},
         [](scene3d::Node& n) {
             auto& dummy = dynamic_cast<scene3d::DummyCube&>(n);
             EXPECT_FLOAT_EQ(dummy.CubeSize(), 4);
             // The later "FrDifC 0,0,0" must change neither the edge colour nor the material: red
             // stays at 0.5 and the diffuse colour stays white.
             EXPECT_FLOAT_EQ(dummy.EdgeColour().r, 0.5F);
             EXPECT_EQ(n.GetMaterial().front.diffuse, (scene3d::Colour{1, 1, 1, 1}));
         }},
        {"FrDifC sets front diffuse and ambient",
         {"[ob cube]", "OName c", "FrDifC 0.5,0.25,0", "FrDifCBlue 1"},
         [](scene3d::Node& n) {
             // FrDifC sets 0.5,0.25,0 and FrDifCBlue then replaces only the blue 0 with 1. Alpha
             // is in neither line and stays 1.
             const scene3d::Colour want{0.5F, 0.25F, 1, 1};
             EXPECT_EQ(n.GetMaterial().front.diffuse, want);
             EXPECT_EQ(n.GetMaterial().front.ambient, want);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelTestScene s;
        ASSERT_TRUE(s.Load(c.lines).Ok());
        // Stops the row before the check would reach for a part that was not made.
        ASSERT_EQ(s.object->PartCount, 1);
        c.check(s.PartNode(1));
    }
}

TEST(ModelLoaderCases, UseMeshColorOnlyForExactlyOne) {
    struct Case {
        const char* value;
        bool meshMaterials;
    };
    for (const Case& c :
         std::vector<Case>{{"1.0", true}, {"1", true}, {"2", false}, {"0.5", false}}) {
        SCOPED_TRACE(c.value);
        ModelTestScene s;
        // The flag is first switched off, so a true result can come only from the second line and
        // not from a starting value.
        ASSERT_TRUE(s.Load({"[ob freeform]", "OName f", "UseMeshColor 0",
                            std::string("UseMeshColor ") + c.value})
                        .Ok());
        EXPECT_EQ(dynamic_cast<scene3d::FreeForm&>(s.PartNode(1)).UseMeshMaterials(),
                  c.meshMaterials);
    }
}

// A header that starts no new part leaves the earlier part current, so the keys after it still go
// there. The camera header differs: it makes no part either, but the keys that follow no longer
// reach the cube.
TEST(ModelLoaderCases, UnreadHeadersLeaveKeysWithThePreviousPart) {
    struct Case {
        const char* name;
        std::string header;
        float x;  // where the cube ends up after "Pos 7,7,7"
    };
    const std::vector<Case> cases = {
        {"[object cube] is the word ject", "[object cube]", 7},
        {"a header without ob is skipped", "[cube]", 7},
        {"a camera section ignores placement", "[ob camera]", 1},
        {"connect creates nothing", "[ob connect]", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelTestScene s;
        // The cube starts at 1,1,1. An x of 7 afterwards means the last line still reached it, and
        // an x of 1 means the header took the line away from it.
        ASSERT_TRUE(s.Load({"[ob cube]", "OName a", "Pos 1,1,1", c.header, "Pos 7,7,7"}).Ok());
        ASSERT_EQ(s.object->PartCount, 1);
        EXPECT_FLOAT_EQ(s.PartNode(1).Position().x(), c.x);
    }
}

TEST_F(ModelLoaderTest, KeysBeforeAnyPartAreIgnored) {
    // Keys without any section are no error: the load succeeds and makes nothing.
    ASSERT_TRUE(t.Load({"OName early", "Pos 3,3,3"}).Ok());
    EXPECT_EQ(t.object->PartCount, 0);
    ASSERT_TRUE(t.Load({"[ob cube]", "OName first"}).Ok());
    // A later load's OName before its own first part renames nothing.
    t.suffixes = {"DOF"};
    // The object already holds first_BAK from the load before. "OName other" must not rename it,
    // since this load has not yet made a part of its own.
    ASSERT_TRUE(t.Load({"OName other", "Name plain", "[ob cube]", "OName second"}).Ok());
    EXPECT_EQ(t.Part(1).SceneName, "first_BAK");
    EXPECT_EQ(t.PartNode(1).Name(), "first_BAK");
    // Name behaves differently from OName: before the first section it does reach the part left by
    // the earlier load.
    EXPECT_EQ(t.Part(1).Name, "plain");
    EXPECT_EQ(t.Part(2).SceneName, "second_DOF");
}

TEST_F(ModelLoaderTest, TexturesLoadOnlyFromExistingFiles) {
    ASSERT_TRUE(t.LoadFile("textures.gkv").Ok());
    const scene3d::Material& good = t.PartNode(1).GetMaterial();
    EXPECT_EQ(t.Part(1).TextureFile, "red.bmp");
    EXPECT_TRUE(good.HasTexture());
    EXPECT_EQ(good.textureMode, scene3d::TextureMode::Modulate);
    // Looking at a pixel proves that the picture itself was read, not just that its file name was
    // recorded.
    EXPECT_EQ(good.TextureImage().pixelColor(0, 0), QColor(255, 0, 0));
    // "red.bmp  " names no file: ignored without a word.
    EXPECT_EQ(t.Part(2).TextureFile, "");
    EXPECT_FALSE(t.PartNode(2).GetMaterial().HasTexture());
}

// A picture file that does not exist is no error. The blending, filter and emission belong to the
// sprite kind, so they are set without any picture.
TEST_F(ModelLoaderTest, SpritesGetTheirLookWithOrWithoutAPicture) {
    ASSERT_TRUE(t.Load({"[ob sprite]", "OName s", "TextureName missing.bmp"}).Ok());
    const scene3d::Material& m = t.PartNode(1).GetMaterial();
    EXPECT_EQ(m.blending, scene3d::BlendMode::Transparency);
    EXPECT_EQ(m.textureAlpha, scene3d::TextureAlpha::TopLeftColourIsClear);
    EXPECT_EQ(m.magFilter, scene3d::TextureFilter::Nearest);
    EXPECT_EQ(m.front.emission, (scene3d::Colour{1, 1, 1, 1}));
    EXPECT_EQ(t.PartNode(1).ChildDrawOrder(), scene3d::ChildOrder::AsAdded);
}

// Unlike a missing picture, a file that exists but cannot be read as a picture is an error. The
// part it was meant for was made before the failing line and stays.
TEST_F(ModelLoaderTest, AFileThatIsNoPictureEndsTheLoad) {
    const ModelLoadResult result = t.LoadFile("bad_texture.gkv");
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.errorLine, 3);
    EXPECT_EQ(t.object->PartCount, 1);
}

TEST_F(ModelLoaderTest, AReplacedSceneNameIsNotFoundAsAParent) {
    // Another object already holds door_BAK, so this load's door gets a
    // random name and knob stays at the top level.
    t.AddTableObject().Root->Create<scene3d::Cube>("door_BAK");
    // The taken door_BAK loses its last five characters, which leaves "doo", and these five
    // letters take their place.
    t.letters = {"XYZQW"};
    ASSERT_TRUE(
        t.Load({"[ob cube]", "OName door", "[ob cube]", "OName knob", "ParName door"}).Ok());
    EXPECT_EQ(t.Part(1).SceneName, "dooXYZQW");
    EXPECT_EQ(t.PartNode(1).Name(), "dooXYZQW");
    // "ParName door" stands for door_BAK, a name this load did not give to any part. The other
    // object's door_BAK is not taken as the parent instead.
    EXPECT_EQ(t.PartNode(2).Parent(), t.object->Root);
}

// Parents are applied in part order once all parts exist, which is why a can name b before b
// appears. a goes under b first; hanging b under a would then close a loop, so b stays at Root. c
// naming itself is the shortest such loop.
TEST_F(ModelLoaderTest, AParentThatWouldMakeACycleLeavesThePartInPlace) {
    ASSERT_TRUE(t.Load({"[ob cube]", "OName a", "ParName b", "[ob cube]", "OName b", "ParName a",
                        "[ob cube]", "OName c", "ParName c"})
                    .Ok());
    EXPECT_EQ(t.PartNode(1).Parent(), &t.PartNode(2));
    EXPECT_EQ(t.PartNode(2).Parent(), t.object->Root);
    EXPECT_EQ(t.PartNode(3).Parent(), t.object->Root);
}

TEST(ModelLoaderCases, AUnitThatIncludesItselfIsLoadedOnce) {
    // Tests outside the fixture class have to switch to the fixture folder themselves.
    CurrentDirectory inFixtures(FixtureDir());
    struct Case {
        const char* file;
        std::vector<std::string> sceneNames;
    };
    const std::vector<Case> cases = {
        {"self_unit.gkv", {"again_BAK", "after_BAK"}},
        {"ping.gkv", {"ping_BAK", "pong_DOF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ModelTestScene s;
        // The third suffix shows up in a name if one more nested load takes place. Without it such
        // a load would draw the fallback BAK again and be harder to notice.
        s.suffixes = {"BAK", "DOF", "GUM"};
        ASSERT_TRUE(s.LoadFile(c.file).Ok());
        ASSERT_EQ(s.object->PartCount, static_cast<int>(c.sceneNames.size()));
        for (std::size_t i = 0; i < c.sceneNames.size(); ++i) {
            EXPECT_EQ(s.Part(static_cast<int>(i) + 1).SceneName, c.sceneNames[i]);
        }
    }
}

// Offers two sections more than the list can hold. The extra ones are dropped without an error,
// and their nodes are not made either.
TEST_F(ModelLoaderTest, AFullPartListRefusesFurtherSections) {
    std::vector<std::string> lines;
    for (int i = 1; i <= kMaxParts + 2; ++i) {
        lines.push_back("[ob cube]");
        lines.push_back("OName c" + std::to_string(i));
        lines.push_back("PosX " + std::to_string(i));
    }
    const ModelLoadResult result = t.Load(lines);
    ASSERT_TRUE(result.Ok()) << result.error;
    ASSERT_EQ(t.object->PartCount, kMaxParts);
    EXPECT_EQ(t.object->Root->ChildCount(), kMaxParts);
    EXPECT_EQ(t.Part(kMaxParts).SceneName, "c301_BAK");
    // The refused sections carry PosX 302 and 303. The last accepted part must still be at 301, so
    // those keys did not spill over into it.
    EXPECT_FLOAT_EQ(t.PartNode(kMaxParts).Position().x(), 301);
}

// Gives each section nothing but a name, so the checks see the values that a new part of that kind
// starts with.
TEST(ModelLoaderCases, SectionsCreateTheirSceneObjects) {
    struct Case {
        const char* word;
        std::function<void(scene3d::Node&)> check;
    };
    const std::vector<Case> cases = {
        {"cylinder",
         [](scene3d::Node& n) {
             auto& c = dynamic_cast<scene3d::Cylinder&>(n);
             EXPECT_FLOAT_EQ(c.TopRadius(), 1);
             EXPECT_EQ(c.Stacks(), 6);
         }},
        {"plane",
         [](scene3d::Node& n) { EXPECT_FLOAT_EQ(dynamic_cast<scene3d::Plane&>(n).Width(), 2.5F); }},
        {"pointer", [](scene3d::Node& n) { EXPECT_FALSE(n.Visible()); }},
        {"light",
         [](scene3d::Node& n) {
             ASSERT_EQ(n.ChildCount(), 1);
             EXPECT_NE(dynamic_cast<scene3d::LightSource*>(n.Child(0)), nullptr);
             // The light source is a child node and needs a scene name of its own: the fallback
             // letters QQQQQ fill the middle and the load's suffix ends it.
             EXPECT_EQ(n.Child(0)->Name(), "svetisQQQQQ_BAK");
             EXPECT_EQ(n.GetMaterial().front.diffuse, (scene3d::Colour{1, 1, 0.2F, 1}));
         }},
        {"line",
         [](scene3d::Node& n) {
             auto& line = dynamic_cast<scene3d::Lines&>(n);
             ASSERT_EQ(line.Nodes().size(), 2U);
             EXPECT_EQ(line.Nodes()[0], QVector3D(0, 0, 0));
             // The second end point takes all three coordinates from the scene's fixed 4, while
             // the first one is at the origin.
             EXPECT_EQ(line.Nodes()[1], QVector3D(4, 4, 4));
         }},
        {"tube",
         [](scene3d::Node& n) { EXPECT_EQ(dynamic_cast<scene3d::Annulus&>(n).Slices(), 16); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ModelTestScene s;
        ASSERT_TRUE(s.Load({std::string("[ob ") + c.word + "]", "OName p"}).Ok());
        ASSERT_EQ(s.object->PartCount, 1);
        c.check(s.PartNode(1));
    }
}

TEST_F(ModelLoaderTest, AMissingModelFileSaysSoAndLoadsNothing) {
    const ModelLoadResult result = t.LoadFile("no_such_model.gkv");
    EXPECT_FALSE(result.read);
    EXPECT_EQ(t.object->PartCount, 0);
    // Comparing the whole list also proves that the message was shown just once.
    EXPECT_EQ(t.messages, std::vector<std::string>{"File not found no_such_model.gkv"});
}

// Both kinds of line end count, and an empty line in the middle is kept, so later lines keep their
// numbers. A line end at the very end adds no empty line, and empty text has no lines at all.
TEST(ModelText, SplitsAtLineEnds) {
    EXPECT_EQ(SplitModelText("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(SplitModelText("a\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(SplitModelText(""), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace tesmo

namespace tesmo {
namespace {

// Lines stitched at random from model words, numbers and junk: every load
// ends with a result, never more than a full part list, and never a crash
// (the sanitizer build also watches for reads past the input).
TEST(ModelLoaderRobustness, ArbitraryLinesEndInAResult) {
    // Mixes whole headers with cut-off ones, keys without values, and numbers too large for a
    // float or an int. The last piece is built by count because a zero character would end a plain
    // literal.
    const std::vector<std::string> pieces = {
        "[ob cube]",
        "[ob sphere]",
        "[ob line]",
        "[ob light]",
        "[ob dummycube]",
        "[ob unit]",
        "[ob",
        "[",
        "OName ",
        "OName p",
        "ParName p",
        "Pos ",
        "1,2,3",
        ",,,",
        "-1e999",
        "1e39",
        "nan",
        "Size",
        "Stacks -7",
        "Slices 1e12",
        "=]",
        "  ",
        "\t",
        "Rad",
        "Node02Y",
        "x",
        "FormName ",
        "TextureName ",
        std::string(1, '\0'),
    };
    // A fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(0, 4);
    for (int model = 0; model < 200; ++model) {
        std::vector<std::string> lines;
        for (int l = 0; l < 40; ++l) {
            std::string line;
            // Zero to four pieces are joined without a separator, so a line may be blank or run a
            // key straight into a header.
            for (int p = count(random); p > 0; --p) {
                line += pieces[pick(random)];
            }
            lines.push_back(line);
        }
        testing::ModelTestScene s;
        const ModelLoadResult result = s.Load(lines);
        EXPECT_TRUE(result.read);
        EXPECT_LE(s.object->PartCount, kMaxParts);
        // An error text and a line number come together or not at all, since 0 is not a valid
        // line.
        EXPECT_EQ(result.error.empty(), result.errorLine == 0);
    }
}

}  // namespace
}  // namespace tesmo
