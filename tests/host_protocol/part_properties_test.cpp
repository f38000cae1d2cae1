// GetPartProperty and SetPartProperty on parts of each kind, through the block
// exactly as a thing fills it.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/protocol/part_properties.h"
#include "host/scene/table/object_table.h"
#include "scene3d/flat_shapes.h"
#include "scene3d/helpers.h"
#include "scene3d/material.h"
#include "scene3d/scene.h"
#include "scene3d/shapes.h"
#include "shared/protocol/block_layouts.h"
#include "shared/protocol/property_codes.h"

namespace tesmo {
namespace {

using protocol::PropertyCode;

// Sends property requests through one exchange block and checks where they land: in the part's
// scene node, its record, the texture callbacks or the reply. The fixture builds an object with
// five parts of different kinds. Set and SetText write a request into the shared bytes and run
// SetPartProperty on it; Get does the same with GetPartProperty and reads the answer back. Sets
// return nothing, so a refused one shows only in state that stayed as it was.
class PartPropertiesTest : public ::testing::Test {
protected:
    // The order of these calls fixes the part numbers the tests use: Parts is indexed by them
    // directly, so the cube is Parts[1] and the cylinder, added last, is Parts[5].
    PartPropertiesTest() {
        object.Root = scene.Root().Create<scene3d::DummyCube>("root");
        AddShapePart<scene3d::Cube>(PartKindCube, "cube");              // 1
        AddShapePart<scene3d::Sphere>(PartKindSphere, "sphere");        // 2
        AddShapePart<scene3d::DummyCube>(PartKindDummyCube, "dummy");   // 3
        AddShapePart<scene3d::Plane>(PartKindPlane, "plane");           // 4
        AddShapePart<scene3d::Cylinder>(PartKindCylinder, "cylinder");  // 5
        // The callbacks log instead of painting, so a test can compare the calls and their order.
        // No callback for file icons is set here, and the texture test depends on that.
        textures.bindPicture = [this](PartRecord& part, const std::string& name) {
            calls.push_back(part.Name + " picture " + name);
        };
        textures.paintOverlay = [this](PartRecord& part, const std::string& text) {
            calls.push_back(part.Name + " overlay " + text);
        };
        textures.hintChanged = [this](PartRecord& part) { calls.push_back(part.Name + " hint"); };
    }

    // Kind and Shape must belong together: the tests cast nodes back to their shape with
    // static_cast, which checks nothing at run time.
    template <typename Shape>
    void AddShapePart(PartKind kind, const std::string& name) {
        PartRecord* part = tesmo::AddPart(object);
        part->Kind = kind;
        part->Name = name;
        part->SceneObject = object.Root->Create<Shape>(name);
    }

    // Checks nothing, so part must be 1 to 5 with its scene object still set; numbers outside that
    // go through Set and Get only.
    scene3d::Node& Node(int part) { return *object.Parts[part]->SceneObject; }

    void Set(int part, PropertyCode code, float value) {
        protocol::WritePropertySet(Block(), {1, part, code}, value);
        SetPartProperty(object, Block(), textures);
    }
    void SetText(int part, PropertyCode code, const std::string& text) {
        protocol::WritePropertySetText(Block(), {1, part, code}, text);
        SetPartProperty(object, Block(), textures);
    }
    // Fills the reply area with a marker, runs the get and returns the float at 12.
    float Get(int part, PropertyCode code) {
        protocol::WritePropertyRequest(Block(), {1, part, code});
        // The marker must be in place before the get: a reply that still reads kUntouched then
        // means no answer was written, and not a value left by an earlier request.
        protocol::WritePropertyReply(Block(), kUntouched);
        GetPartProperty(object, Block());
        return protocol::ReadPropertyValue(Block());
    }
    protocol::BlockSpan Block() { return protocol::BlockAt(bytes.data()); }

    static constexpr float kUntouched = -12345.0F;
    // Declared before object and so destroyed after it: the parts' node pointers do not outlive
    // the scene.
    scene3d::Scene scene;
    ObjectRecord object;
    PartTextureWork textures;
    std::vector<std::string> calls;
    std::array<std::uint8_t, protocol::kExchangeBlockSize> bytes{};
};

TEST_F(PartPropertiesTest, PositionAnglesAndScaleGoToTheSceneObject) {
    Set(1, PropertyCode::PositionX, 1.5F);
    Set(1, PropertyCode::PositionY, -2);
    Set(1, PropertyCode::PositionZ, 3);
    Set(1, PropertyCode::TurnAngle, 90);
    Set(1, PropertyCode::ScaleY, 2);
    EXPECT_EQ(Node(1).Position(), QVector3D(1.5F, -2, 3));
    EXPECT_EQ(Node(1).TurnAngle(), 90);
    EXPECT_EQ(Node(1).Scale(), QVector3D(1, 2, 1));
    EXPECT_EQ(Get(1, PropertyCode::PositionY), -2);
    EXPECT_EQ(Get(1, PropertyCode::TurnAngle), 90);
    EXPECT_EQ(Get(1, PropertyCode::ScaleY), kUntouched) << "scale cannot be read";
}

TEST_F(PartPropertiesTest, LastPartAndOutOfRangeParts) {
    Set(protocol::LastPart, PropertyCode::PositionX, 7);
    EXPECT_EQ(Node(5).Position().x(), 7) << "9999 stands for the last part";
    for (int part : {0, -1, 6, 65535}) {
        Set(part, PropertyCode::PositionX, 9);
        EXPECT_EQ(Get(part, PropertyCode::PositionX), kUntouched) << part;
    }
    // Part 5 is left out because it holds the 7 set through LastPart.
    for (int part = 1; part <= 4; ++part) {
        EXPECT_EQ(Node(part).Position().x(), 0) << part;
    }
}

TEST_F(PartPropertiesTest, DimensionsByPartKind) {
    Set(1, PropertyCode::Dimension3, 4);
    Set(2, PropertyCode::Dimension1, 2.5F);
    Set(2, PropertyCode::Dimension2, 9);  // a sphere has one size
    Set(4, PropertyCode::Dimension2, 3);
    Set(5, PropertyCode::Dimension3, 0.25F);
    EXPECT_EQ(static_cast<scene3d::Cube&>(Node(1)).Depth(), 4);
    EXPECT_EQ(static_cast<scene3d::Sphere&>(Node(2)).Radius(), 2.5F);
    EXPECT_EQ(static_cast<scene3d::Plane&>(Node(4)).Height(), 3);
    EXPECT_EQ(static_cast<scene3d::Cylinder&>(Node(5)).BottomRadius(), 0.25F);
    EXPECT_EQ(Get(1, PropertyCode::Dimension3), 4);
    EXPECT_EQ(Get(4, PropertyCode::Dimension2), 3);
    EXPECT_EQ(Get(2, PropertyCode::Dimension1), kUntouched) << "only cubes and planes answer";
    EXPECT_EQ(Get(4, PropertyCode::Dimension3), kUntouched);

    // The test has no size of a dummy cube to read back, so the scene's revision number serves as
    // the sign that nothing changed.
    const auto before = scene.Revision();
    Set(3, PropertyCode::Dimension1, 5);
    EXPECT_EQ(scene.Revision(), before) << "a dummy cube has no size to change";
}

TEST_F(PartPropertiesTest, FlagsRoundHalvesToEven) {
    const struct {
        float value;
        bool shown;
    } cases[] = {{0.4F, false}, {0.6F, true}, {0.5F, false}, {1.5F, true}, {-0.6F, true}};
    // Rounding comes before the test for zero: 0.5 goes to 0 and hides, 1.5 goes to 2 and shows,
    // and -0.6 goes to -1, which counts as shown because it is not zero.
    for (const auto& c : cases) {
        Set(1, PropertyCode::Visible, c.value);
        EXPECT_EQ(Node(1).Visible(), c.shown) << c.value;
    }
    // Movable keeps the rounded number itself: 2.5 lies between 2 and 3 and goes to the even 2.
    Set(2, PropertyCode::Movable, 2.5F);
    Set(2, PropertyCode::ButtonPart, 0.7F);
    EXPECT_EQ(object.Parts[2]->Movable, 2);
    EXPECT_EQ(object.Parts[2]->ButtonPart, 1);
}

TEST_F(PartPropertiesTest, ColoursAreWindowsValuesWithRedInTheLowByte) {
    Set(1, PropertyCode::FrontDiffuse, 255);
    // 16711680 is 0xFF0000, so only the third byte is full and the colour is pure blue. In the
    // same way 0x336699 splits into red 0x99, green 0x66 and blue 0x33.
    Set(1, PropertyCode::BackEmission, 16711680);
    Set(1, PropertyCode::FrontSpecular, 0x00336699);
    const scene3d::Material& m = Node(1).GetMaterial();
    EXPECT_EQ(m.front.diffuse, (scene3d::Colour{1, 0, 0, 0}));
    EXPECT_EQ(m.back.emission, (scene3d::Colour{0, 0, 1, 0}));
    EXPECT_FLOAT_EQ(m.front.specular.r, 0x99 / 255.0F);
    EXPECT_FLOAT_EQ(m.front.specular.g, 0x66 / 255.0F);
    EXPECT_FLOAT_EQ(m.front.specular.b, 0x33 / 255.0F);
    EXPECT_EQ(m.back.diffuse, scene3d::FaceColours{}.diffuse) << "other colours stay";
}

TEST_F(PartPropertiesTest, TextsAreKeptAndReadBackAsShortTexts) {
    SetText(3, PropertyCode::PartString, "7");
    SetText(3, PropertyCode::PartNote, std::string(300, 'n'));
    protocol::WritePropertyRequest(Block(), {1, 3, PropertyCode::PartString});
    GetPartProperty(object, Block());
    EXPECT_EQ(protocol::ReadPropertyReplyText(Block()), "7");
    // Get reads a float, so text replies are fetched by hand. A reply carries at most 255
    // characters here: the note of 300 comes back cut.
    protocol::WritePropertyRequest(Block(), {1, 3, PropertyCode::PartNote});
    GetPartProperty(object, Block());
    EXPECT_EQ(protocol::ReadPropertyReplyText(Block()), std::string(255, 'n'));
    EXPECT_EQ(Get(3, PropertyCode::PositionX), 0) << "a dummy cube still has a position";
}

TEST_F(PartPropertiesTest, MotionSetsOnlyTheNamedSpeeds) {
    // A value other than zero, so that a motion text which reset the speeds it does not name would
    // show.
    object.Parts[1]->SpinPitch = 5;
    SetText(1, PropertyCode::Motion, "rxs:90|dzs:-1.5|rys:abc|zzz:4");
    const PartRecord& p = *object.Parts[1];
    EXPECT_EQ(p.SpinRoll, 90);
    EXPECT_EQ(p.DriftZ, -1.5F);
    EXPECT_EQ(p.SpinTurn, 0) << "not a number: ignored";
    EXPECT_EQ(p.SpinPitch, 5) << "not named: kept";
}

TEST_F(PartPropertiesTest, TexturesAndHintsGoToThePaintingSide) {
    SetText(1, PropertyCode::TexturePicture, "Randomize");
    SetText(2, PropertyCode::TextOverlay, "12:30|fs:20");
    SetText(4, PropertyCode::HintText, "Press me");
    EXPECT_EQ(object.Parts[4]->HintText, "Press me");
    EXPECT_EQ(calls, (std::vector<std::string>{"cube picture Randomize",
                                               "sphere overlay 12:30|fs:20", "plane hint"}));
    SetText(1, PropertyCode::FileIcon, "/tmp/x");  // no painter given: skipped
    EXPECT_EQ(calls.size(), 3U);
}

TEST_F(PartPropertiesTest, APartWhoseSceneObjectWentIsSkipped) {
    object.Parts[1]->SceneObject = nullptr;
    // Part 1 is still a valid number, so it is the empty node pointer that stops the position; the
    // string below lives in the record and needs no node.
    Set(1, PropertyCode::PositionX, 3);
    EXPECT_EQ(Get(1, PropertyCode::PositionX), kUntouched);
    SetText(1, PropertyCode::PartString, "kept");
    EXPECT_EQ(object.Parts[1]->PartString, "kept");
}

}  // namespace
}  // namespace tesmo
