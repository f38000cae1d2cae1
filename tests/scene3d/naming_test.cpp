/*
 * Checks which component names are allowed and where they must be unique. Names are compared
 * without regard to case among nodes of the same owner, which is the node whose Create made them.
 * Refused names raise SceneError with a fixed text and change nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene3d/naming.h"
#include "scene3d/scene.h"
#include "scene3d/scene_error.h"
#include "scene3d/shapes.h"

namespace tesmo::scene3d {
namespace {

TEST(Naming, IdentifierRule) {
    struct Case {
        const char* name;
        bool valid;
    };
    // Letters, digits and underscores are allowed, with no digit in front. The byte 0xE9 lies
    // outside ASCII and so does not count as a letter.
    const std::vector<Case> cases =
        {
            {"door_BAK", true}, {"_x1", true},     {"ABC", true},
            {"", true},  // empty names are allowed
            {"1door", false},   {"door-1", false}, {"door 1", false},
            {"d\xe9", false},   {"a.b", false},
        };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidComponentName(c.name), c.valid) << c.name;
    }
}

// Expects `f` to throw SceneError with exactly `message`.
template <class F>
void ExpectSceneError(F f, const std::string& message) {
    try {
        f();
        // Reached only if f returned normally. It records the failure without throwing, so the
        // handler below does not see it.
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

TEST(Naming, AddAndRenameFollowTheOwnersRules) {
    Scene scene;
    Node* root = scene.Root().Create<Node>("Root");
    Node* other = scene.Root().Create<Node>("Other");
    root->Create<Cube>("ABC");

    ExpectSceneError([&] { root->Create<Cube>("abc"); }, "A component named abc already exists");
    EXPECT_EQ(root->ChildCount(), 1) << "a refused node must not be added";
    ExpectSceneError([&] { root->Create<Cube>("1abc"); }, "''1abc'' is not a valid component name");
    EXPECT_EQ(root->ChildCount(), 1);

    EXPECT_NO_THROW(other->Create<Cube>("ABC")) << "another owner has names of its own";

    Node* door = root->Create<Cube>("door");
    ExpectSceneError([&] { door->SetName("Abc"); }, "A component named Abc already exists");
    // The name is checked before it is stored, so a refused rename leaves the old one in place.
    EXPECT_EQ(door->Name(), "door");
    ExpectSceneError([&] { door->SetName("do or"); }, "''do or'' is not a valid component name");
    // The clash check has to skip the node itself, since "DOOR" equals its present name when case
    // is ignored.
    EXPECT_NO_THROW(door->SetName("DOOR")) << "a node may change the case of its own name";
    EXPECT_EQ(door->Name(), "DOOR");
}

TEST(Naming, OwnerStaysWhenMovedToAnotherParent) {
    Scene scene;
    Node* root = scene.Root().Create<Node>("Root");
    Node* holder = root->Create<Cube>("holder");
    Node* door = root->Create<Cube>("door");
    // Moving changes the parent but not the owner, and uniqueness follows the owner.
    ASSERT_TRUE(door->MoveTo(holder));
    EXPECT_EQ(door->Owner(), root);
    EXPECT_EQ(door->Parent(), holder);
    // Still in the root's name scope, not in the holder's.
    ExpectSceneError([&] { root->Create<Cube>("DOOR"); }, "A component named DOOR already exists");
    // The moved "door" is a child of the holder but not owned by it, so the name is still free
    // there.
    EXPECT_NO_THROW(holder->Create<Cube>("door"));
}

TEST(Naming, FreedNamesCanBeUsedAgain) {
    Scene scene;
    Node* root = scene.Root().Create<Node>("Root");
    // Freeing the node must also release its name with the owner, or the second Create would be
    // refused.
    root->Create<Cube>("door")->Free();
    EXPECT_NO_THROW(root->Create<Cube>("door"));
}

}  // namespace
}  // namespace tesmo::scene3d
