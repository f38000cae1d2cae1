// Two hosts in one process: each loads into its own table and scene, and
// nothing one does shows up in the other.

#include <gtest/gtest.h>

#include <string>

#include "host/context/host_context.h"
#include "host/scene/model/model_loader.h"
#include "host/scene/model/scene_parts.h"
#include "tests/host_model/model_test_scene.h"

namespace tesmo {
namespace {

using testing::CurrentDirectory;
using testing::FixtureDir;
using testing::ModelTestScene;

TEST(HostContext, TwoHostsLoadModelsWithoutSeeingEachOther) {
    CurrentDirectory inFixtures(FixtureDir());
    ModelTestScene first;
    ModelTestScene second;
    // A second object in the second host, so the tables differ in size.
    first.host.objects.LoadTarget = first.object;
    ObjectRecord& extra = second.AddTableObject();
    second.host.objects.LoadTarget = &extra;

    ASSERT_TRUE(LoadModel(first.host, "lid_on_box.gkv", nullptr).Ok());
    ASSERT_TRUE(LoadModel(second.host, "red_cube.gkv", nullptr).Ok());

    EXPECT_EQ(first.host.objects.ObjectCount(), 1);
    EXPECT_EQ(second.host.objects.ObjectCount(), 2);
    ASSERT_EQ(first.object->PartCount, 2);
    EXPECT_EQ(second.object->PartCount, 0) << "the second host loaded into its load target only";
    ASSERT_EQ(extra.PartCount, 1);

    // Each host's parts live in its own scene and its own table.
    const scene3d::Node* lid = first.object->Parts[2]->SceneObject;
    const scene3d::Node* cube = extra.Parts[1]->SceneObject;
    EXPECT_TRUE(first.dummyCube1->IsAncestorOf(lid));
    EXPECT_TRUE(second.dummyCube1->IsAncestorOf(cube));
    EXPECT_EQ(FindPartOfSceneObject(first.host.objects, lid).part, 2);
    EXPECT_EQ(FindPartOfSceneObject(second.host.objects, lid).object, 0);
    EXPECT_EQ(FindPartOfSceneObject(first.host.objects, cube).object, 0);
    EXPECT_EQ(FindPartOfSceneObject(second.host.objects, cube).object, 2);

    // Removing the first host's object frees its scene and leaves the second's.
    first.host.objects.RemoveObject(1);
    EXPECT_EQ(first.host.objects.ObjectCount(), 0);
    EXPECT_EQ(first.dummyCube1->ChildCount(), 0);
    EXPECT_EQ(second.host.objects.ObjectCount(), 2);
    EXPECT_EQ(extra.PartCount, 1);
    EXPECT_EQ(FindPartOfSceneObject(second.host.objects, cube).object, 2);
}

TEST(HostContext, WithoutALoadTargetNothingIsLoaded) {
    CurrentDirectory inFixtures(FixtureDir());
    ModelTestScene t;
    const ModelLoadResult result = LoadModel(t.host, "red_cube.gkv", nullptr);
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(t.object->PartCount, 0);
}

}  // namespace
}  // namespace tesmo
