/*
 * Checks what removing parts and objects does to their scene nodes, how a node is traced back to
 * its object and part numbers, and how free scene names are found. The fixture loads a box with a
 * lid hung on it, adds a cube outside every object, and lets the removal hooks read and clear a
 * picked node. Tests set that pick first and then see whether a removal forgets it. The last test
 * stands apart and searches this folder's text for the names of the fixture files.
 */
#include "host/scene/model/scene_parts.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/scene/table/object_table.h"
#include "scene3d/scene_error.h"
#include "scene3d/shapes.h"
#include "tests/host_model/model_test_scene.h"

namespace tesmo {
namespace {

using testing::CurrentDirectory;
using testing::FixtureDir;
using testing::ModelTestScene;

class ScenePartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Needed only for the load below, so the old directory is back before the test body runs.
        CurrentDirectory inFixtures(FixtureDir());
        ASSERT_TRUE(t.LoadFile("lid_on_box.gkv").Ok());
        box = t.Part(1).SceneObject;
        lid = t.Part(2).SceneObject;
        // Becomes child 1 of the scene root, next to DummyCube1, and belongs to no table object.
        t.scene.Root().Create<scene3d::Cube>("elsewhere");
        // Installed again after the scene's own call, now with one callback that reads the pick
        // and one that clears it.
        InstallSceneRemovalHooks(t.host.objects,
                                 {[this] { return picked; }, [this] { picked = nullptr; }});
    }

    ModelTestScene t;
    scene3d::Node* box = nullptr;
    scene3d::Node* lid = nullptr;
    scene3d::Node* picked = nullptr;
};

// The lid's record goes, but its node still hangs under the box. As that node lives on, the pick
// stays valid and is kept.
TEST_F(ScenePartsTest, RemovingAHungPartKeepsItsSceneObjectWithItsParent) {
    picked = lid;
    t.host.objects.RemovePart(*t.object, 2);
    EXPECT_EQ(t.object->PartCount, 1);
    ASSERT_EQ(box->ChildCount(), 1);
    EXPECT_EQ(box->Child(0), lid);
    EXPECT_EQ(picked, lid);
}

TEST_F(ScenePartsTest, RemovingAParentFreesItsSubtreeAndForgetsWhatWasInIt) {
    picked = lid;
    t.host.objects.RemovePart(*t.object, 1);
    EXPECT_EQ(t.object->Root->ChildCount(), 0);
    EXPECT_EQ(picked, nullptr);
    ASSERT_EQ(t.object->PartCount, 1);
    // The lid went with the box; its record no longer points at it.
    EXPECT_EQ(t.Part(1).SceneName, "lid_BAK");
    EXPECT_EQ(t.Part(1).SceneObject, nullptr);
    // A record without a node must be removable as well.
    t.host.objects.RemovePart(*t.object, 1);
    EXPECT_EQ(t.object->PartCount, 0);
}

TEST_F(ScenePartsTest, RemovingTheObjectFreesItsRoot) {
    picked = box;
    ASSERT_EQ(t.dummyCube1->ChildCount(), 1);
    t.host.objects.RemoveObject(1);
    EXPECT_EQ(t.host.objects.ObjectCount(), 0);
    EXPECT_EQ(t.dummyCube1->ChildCount(), 0);
    EXPECT_EQ(picked, nullptr);
    // DummyCube1 and the outside cube remain; only the object's own branch was freed.
    EXPECT_EQ(t.scene.Root().ChildCount(), 2);
}

TEST_F(ScenePartsTest, PartLookupFindsObjectAndPartNumbers) {
    ObjectRecord& second = t.AddTableObject();
    PartRecord* extra = AddPart(second);
    // AddPart supplies the record, and the test hangs a node on it by hand instead of loading a
    // model.
    extra->SceneObject = second.Root->Create<scene3d::Cube>("knob");
    struct Case {
        const char* name;
        const scene3d::Node* node;
        int object, part;
    };
    // Objects and parts are numbered from 1, so 0 and 0 mean that the node is no part.
    const std::vector<Case> cases = {
        {"hung part of the first object", lid, 1, 2},
        {"part of the second object", extra->SceneObject, 2, 1},
        {"a Root is no part", t.object->Root, 0, 0},
        {"a node outside every object", t.scene.Root().Child(1), 0, 0},
        {"no node", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PartNumbers got = FindPartOfSceneObject(t.host.objects, c.node);
        EXPECT_EQ(got.object, c.object);
        EXPECT_EQ(got.part, c.part);
    }
}

TEST_F(ScenePartsTest, SceneNameExistsLooksOnlyBelowTheNodeAndExactly) {
    struct Case {
        const char* name;
        const scene3d::Node* below;
        bool exists;
    };
    // The lid lies three levels below DummyCube1, so the search goes all the way down. The start
    // node itself does not count: box_BAK is not found below the box.
    const std::vector<Case> cases = {
        {"lid_BAK", t.dummyCube1, true},
        {"LID_BAK", t.dummyCube1, false},
        {"lid_BA", t.dummyCube1, false},
        {"lid_BAK", box, true},
        {"box_BAK", box, false},
        {"elsewhere", t.dummyCube1, false},
        {"DummyCube1", t.dummyCube1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SceneNameExists(c.name, *c.below), c.exists);
    }
}

TEST_F(ScenePartsTest, UniqueSceneNameDrawsUntilTheNameIsFree) {
    // lid_BAK is taken, so the first two draws are refused and the third gives lid_BIM. The empty
    // script afterwards proves that each refusal led to a new draw.
    std::deque<std::string> draws = {"_BAK", "_BAK", "_BIM"};
    auto letters = [&draws](int) {
        std::string s = draws.front();
        draws.pop_front();
        return s;
    };
    EXPECT_EQ(UniqueSceneName("lid", 4, *t.dummyCube1, letters), "lid_BIM");
    EXPECT_TRUE(draws.empty());
}

TEST_F(ScenePartsTest, UniqueSceneNameGivesUpOnAStuckSource) {
    // No letters to draw: the host's form keeps finding the taken name in its
    // load area's scene.
    EXPECT_THROW(UniqueSceneName(t.host, "lid_BAK", 0), scene3d::SceneError);
}

TEST_F(ScenePartsTest, UniqueSceneNameOfTheHostLooksInItsLoadArea) {
    const std::string name = UniqueSceneName(t.host, "lid_", 3);
    EXPECT_EQ(name.size(), 7U);
    EXPECT_NE(name, "lid_BAK");
    // The name is taken in area 1, but without a scene for the load area there is nothing to clash
    // with, so it comes back unchanged.
    t.host.objects.LoadArea = 2;  // no scene: any letters do
    EXPECT_EQ(UniqueSceneName(t.host, "lid_BAK", 0), "lid_BAK");
}

// Every fixture file is named by a test of this folder or by a fixture a test
// loads, so none is left behind unused.
TEST(HostModelFixtures, EveryFixtureIsUsed) {
    const std::filesystem::path tests =
        std::filesystem::path(TESMO_SOURCE_DIR) / "tests" / "host_model";
    std::string sources;
    for (const auto& entry : std::filesystem::directory_iterator(tests)) {
        std::ifstream in(entry.path());
        sources.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string fixtureTexts;
    for (const auto& entry : std::filesystem::directory_iterator(FixtureDir())) {
        std::ifstream in(entry.path());
        fixtureTexts.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int fixtures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FixtureDir())) {
        const std::string name = entry.path().filename().string();
        ++fixtures;
        // Named in quotes by a test, or by another fixture (sub-models, pictures).
        const bool byTest = sources.find('"' + name + '"') != std::string::npos;
        // Inside a fixture the name has to follow a blank and end its line.
        const bool byFixture = fixtureTexts.find(" " + name + "\n") != std::string::npos;
        EXPECT_TRUE(byTest || byFixture) << name << " is not used";
    }
    // An empty folder would otherwise pass without checking anything.
    EXPECT_GT(fixtures, 0);
}

}  // namespace
}  // namespace tesmo
