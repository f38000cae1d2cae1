/*
 * Checks how nodes of the scene tree are freed, moved, searched and placed, and when a change is
 * reported to listeners. Apart from the one on angles, the tests each build their own Scene,
 * create nodes below its root and keep plain pointers to them, which hold until the node is freed.
 * Logged nodes write their names to a vector as they are destroyed, which makes the order of
 * freeing visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene3d/camera.h"
#include "scene3d/scene.h"
#include "scene3d/shapes.h"

namespace tesmo::scene3d {
namespace {

// Records the order in which nodes are destroyed.
class Logged : public Node {
public:
    explicit Logged(std::vector<std::string>* log) : log_(log) {}
    ~Logged() override { log_->push_back(Name()); }

private:
    std::vector<std::string>* log_;
};

TEST(Tree, FreeingGoesLastToFirstEachAfterItsSubtree) {
    // Declared before the scene so that it outlives the nodes, which write to it from their
    // destructors.
    std::vector<std::string> log;
    Scene scene;
    Node* top = scene.Root().Create<Node>("top");
    Node* a = top->Create<Logged>("a", &log);
    a->Create<Logged>("a1", &log);
    a->Create<Logged>("a2", &log);
    top->Create<Logged>("b", &log);
    top->FreeChildren();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a2", "a1", "a"}));
    EXPECT_EQ(top->ChildCount(), 0);
}

TEST(Tree, MoveKeepsChildrenAndRefusesCycles) {
    Scene scene;
    Node* top = scene.Root().Create<Node>("top");
    Node* a = top->Create<Node>("a");
    Node* a1 = a->Create<Node>("a1");
    Node* b = top->Create<Node>("b");
    ASSERT_TRUE(a->MoveTo(b));
    EXPECT_EQ(a->Parent(), b);
    EXPECT_EQ(a1->Parent(), a);
    EXPECT_EQ(top->ChildCount(), 1);
    EXPECT_EQ(b->Child(b->ChildCount() - 1), a) << "moved nodes become the last child";
    // a1 lies below a and a below b, so this move would close a loop; it must return false and
    // leave b under top.
    EXPECT_FALSE(b->MoveTo(a1)) << "a node cannot go below its own descendant";
    EXPECT_FALSE(a->MoveTo(a));
    EXPECT_EQ(b->Parent(), top);
}

TEST(Tree, FindDescendantSearchesLastChildFirstAndDepthFirst) {
    Scene scene;
    Node* top = scene.Root().Create<Node>("top");
    Node* first = top->Create<Node>("first");
    Node* deep = first->Create<Node>("x");
    Node* second = top->Create<Node>("second");
    Node* deeper = second->Create<Node>("y")->Create<Node>("x");
    // second is the last child, so its branch is searched to the end before first; once that x is
    // freed, the one under first is found.
    EXPECT_EQ(top->FindDescendant("x"), deeper);
    deeper->Free();
    EXPECT_EQ(top->FindDescendant("x"), deep);
    EXPECT_EQ(top->FindDescendant("X"), nullptr) << "the search is case-sensitive";
    EXPECT_EQ(top->FindDescendant("top"), nullptr) << "the node itself is not searched";
}

TEST(Tree, AnglesAreAbsoluteAndFollowTheConvention) {
    Node node;
    node.SetTurnAngle(90);  // about up: +Z (direction) goes to +X
    // qFuzzyCompare is unreliable near zero, so 1 is added to each component on both sides: (1, 0,
    // 0) is compared as (2, 1, 1).
    EXPECT_TRUE(qFuzzyCompare(node.LocalMatrix().mapVector({0, 0, 1}) + QVector3D(1, 1, 1),
                              QVector3D(2, 1, 1)));
    node.SetTurnAngle(0);
    node.SetPitchAngle(90);
    const QMatrix4x4 once = node.LocalMatrix();
    // Setting 90 again must change nothing; added up, it would give 180.
    node.SetPitchAngle(90);
    EXPECT_EQ(node.LocalMatrix(), once);
    // Pitch is about the right axis (+X): the direction tips down to -Y.
    EXPECT_TRUE(qFuzzyCompare(once.mapVector({0, 0, 1}) + QVector3D(1, 1, 1), QVector3D(1, 0, 1)));
}

TEST(Tree, ChildrenArePlacedInTheirParentsFrame) {
    Scene scene;
    Node* parent = scene.Root().Create<Node>("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetScale({2, 2, 2});
    Node* child = parent->Create<Node>("child");
    child->SetPosition({0, 1, 0});
    // (0, 1, 0) doubled by the parent's scale, plus (10, 0, 0), gives (10, 2, 0).
    EXPECT_TRUE(qFuzzyCompare(child->WorldPosition(), QVector3D(10, 2, 0)));
}

TEST(Tree, ChangesMarkTheSceneOnlyWhenSomethingChanged) {
    Scene scene;
    int calls = 0;
    scene.AddChangeListener([&] { ++calls; });
    Cube* cube = scene.Root().Create<Cube>("cube");
    // How many calls adding a node makes is left open, so later counts start from here. The three
    // values set next must differ from a new cube's own, or they would not count as changes.
    const int afterAdd = calls;
    EXPECT_GT(afterAdd, 0);
    cube->SetPosition({1, 0, 0});
    cube->SetWidth(2);
    cube->SetVisible(false);
    EXPECT_EQ(calls, afterAdd + 3);
    cube->SetPosition({1, 0, 0});
    cube->SetWidth(2);
    cube->SetVisible(false);
    EXPECT_EQ(calls, afterAdd + 3) << "setting the same values must not repaint";
    Cube loose;
    loose.SetWidth(5);
    EXPECT_EQ(calls, afterAdd + 3) << "a node outside the scene does not touch it";
}

TEST(Tree, FreeingTheTargetClearsTheCamera) {
    Scene scene;
    Camera* camera = scene.Root().Create<Camera>("cam");
    Node* target = scene.Root().Create<Node>("target");
    camera->SetTarget(target);
    target->Free();
    EXPECT_EQ(camera->Target(), nullptr);
}

}  // namespace
}  // namespace tesmo::scene3d
