// The shipped models, loaded with the host's loader as a thing's model is
// loaded: each must load cleanly, and every part its thing looks up must be
// found by the runner's own lookup in the part list the host sends, placed the
// way the thing moves it.

#include <gtest/gtest.h>

#include <QMatrix4x4>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/context/host_context.h"
#include "host/scene/model/model_grammar.h"
#include "host/scene/model/model_loader.h"
#include "host/scene/model/scene_parts.h"
#include "host/scene/table/object_table.h"
#include "host/scene/table/part_kind.h"
#include "runner/find_part.h"
#include "runner/things/calculator/calculator_keys.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"
#include "scene3d/shapes.h"
#include "shared/protocol/part_list.h"

namespace tesmo {
namespace {

std::filesystem::path AssetsDir() {
    return std::filesystem::path(TESMO_SOURCE_DIR) / "assets";
}

// The area camera's place when a window opens; the models face it.
const QVector3D kDefaultCamera(15, 20, 10);

// One model loaded into an area scene of its own, with the assets folder as the
// current directory (the host makes a thing's folder current the same way).
class LoadedModel {
public:
    explicit LoadedModel(const std::string& fileName) {
        InstallSceneRemovalHooks(host_.objects);
        scene3d::DummyCube* top = scene_.Root().Create<scene3d::DummyCube>("DummyCube1");
        object_ = host_.objects.AddObject();
        object_->Root = top->Create<scene3d::DummyCube>("");
        ModelLoadContext context;
        context.target = object_;
        context.sceneTop = top;
        context.randomSyllables = [](int count) {
            return std::string("BAK").substr(0, static_cast<std::size_t>(count));
        };
        context.randomLetters = [](int count) {
            return std::string(static_cast<std::size_t>(count), 'Q');
        };
        context.randomLineCoordinate = [] { return 1.0F; };
        context.showInformation = [this](const std::string& text) { messages.push_back(text); };
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(AssetsDir());
        result = LoadModel(context, fileName, nullptr);
        std::filesystem::current_path(previous);
        std::vector<std::string> names;
        for (int p = 1; p <= object_->PartCount; ++p) {
            names.push_back(object_->Parts[p]->Name);
        }
        partList = protocol::BuildPartList(names);
    }
    ~LoadedModel() { host_.objects.Clear(); }

    int PartCount() const { return object_->PartCount; }
    const PartRecord& PartAt(int number) const { return *object_->Parts[number]; }
    const scene3d::Node* RootNode() const { return object_->Root; }

    // The part a thing gets for name: the runner's lookup in the host's part list.
    const PartRecord* Find(std::string_view name) const {
        const std::int32_t number = runner::FindPart(partList, name);
        return number > 0 && number <= object_->PartCount ? object_->Parts[number].get() : nullptr;
    }

    // The scene object of a part the test knows to be there.
    scene3d::Node& Node(std::string_view name) const {
        const PartRecord* part = Find(name);
        EXPECT_NE(part, nullptr) << name;
        return *part->SceneObject;
    }

    ModelLoadResult result;
    std::vector<std::string> messages;
    std::string partList;

private:
    scene3d::Scene scene_;
    HostContext host_;
    ObjectRecord* object_ = nullptr;
};

std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i));
    }
    return names;
}

std::vector<std::string> CalculatorNames() {
    std::vector<std::string> names = {"drag", "panel", "indik", "label"};
    for (const runner::CalculatorKey key : runner::kCalculatorKeys) {
        names.push_back(runner::KeyPartName(key));
        names.push_back(runner::RimPartName(key));
    }
    return names;
}

std::vector<std::string> CalendarNames() {
    std::vector<std::string> names = {"kart",    "zad",   "kartnut", "zadnut", "drag",
                                      "dragvne", "mn_up", "c_kart",  "month",  "yr_dn",
                                      "year",    "yr_up", "mn_dn",   "tek"};
    for (const std::string& name : Numbered("d", 42)) {
        names.push_back(name);
    }
    for (const std::string& name : Numbered("n", 7)) {
        names.push_back(name);
    }
    return names;
}

struct ModelCase {
    const char* name;
    const char* file;
    // Every part name the model's thing looks up.
    std::vector<std::string> parts;
    // Looked-up parts that only carry others (turned, never painted).
    std::vector<std::string> pivots;
};

std::vector<ModelCase> ModelCases() {
    return {
        {"Calculator", "calcT1.gkv", CalculatorNames(), {}},
        {"Clock",
         "clockT1.gkv",
         {"disk", "gl_hour", "gl_min", "gl_sec", "r_hour", "r_min", "r_sec", "label", "digit",
          "obod", "diskzad"},
         {"gl_hour", "gl_min", "gl_sec"}},
        {"Calendar", "calendT1.gkv", CalendarNames(), {}},
        {"Computer",
         "compT1.gkv",
         {"box",     "power",   "dpad",  "door",  "cdface", "mhz",     "cpu",   "disk", "kmonit",
          "pmonit3", "pmonit1", "disp",  "din2",  "pdin2",  "pmonit2", "pdin1", "din1", "keyb",
          "mouse",   "rkeyb",   "pkeyb", "padmn", "padmv",  "kdin2",   "kdin1", "kbox"},
         {}},
        {"Picture", "pictT1.gkv", {"drag"}, {}},
        // The desktop thing builds its cards itself; its model only has to load.
        {"DesktopRing", "desktopT1.gkv", {}, {}},
    };
}

class AssetModelTest : public testing::TestWithParam<ModelCase> {};

TEST_P(AssetModelTest, LoadsWithoutErrorsAndEveryPartIsInTheList) {
    const ModelCase& model = GetParam();
    const LoadedModel loaded(model.file);
    ASSERT_TRUE(loaded.result.read) << model.file << " is missing or unreadable";
    EXPECT_EQ(loaded.result.error, "") << loaded.result.errorFile << ":" << loaded.result.errorLine;
    EXPECT_TRUE(loaded.messages.empty());
    EXPECT_GT(loaded.PartCount(), 0);
    // A list cut short at the exchange block's size would lose the last parts.
    EXPECT_EQ(protocol::ParsePartList(loaded.partList).size(),
              static_cast<std::size_t>(loaded.PartCount()));
}

TEST_P(AssetModelTest, EveryLookedUpNameFindsThatVeryPart) {
    const ModelCase& model = GetParam();
    const LoadedModel loaded(model.file);
    for (const std::string& name : model.parts) {
        const PartRecord* part = loaded.Find(name);
        ASSERT_NE(part, nullptr) << model.file << " has no part " << name;
        // The lookup matches prefixes: an earlier "digitrim" would answer for "digit".
        EXPECT_EQ(part->Name, name) << model.file << ": " << name << " finds another part";
        ASSERT_NE(part->SceneObject, nullptr) << name;
        const bool pivot =
            std::find(model.pivots.begin(), model.pivots.end(), name) != model.pivots.end();
        if (!pivot) {
            // Overlays, textures and colours sent to the part must land on something drawn.
            EXPECT_TRUE(part->SceneObject->IsDrawn()) << model.file << ": " << name;
        }
    }
}

TEST_P(AssetModelTest, EveryTextureTheModelNamesExists) {
    const ModelCase& model = GetParam();
    std::ifstream in(AssetsDir() / model.file, std::ios::binary);
    ASSERT_TRUE(in) << model.file;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& line : SplitModelText(text)) {
        const ModelLine parsed = ParseModelLine(line);
        if (parsed.type == ModelLineType::Key &&
            LookUpModelKey(parsed.word) == ModelKey::TextureName) {
            // The loader skips a missing picture without a word.
            EXPECT_TRUE(std::filesystem::is_regular_file(AssetsDir() / parsed.value))
                << model.file << " names the missing picture \"" << parsed.value << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, AssetModelTest, testing::ValuesIn(ModelCases()),
                         [](const testing::TestParamInfo<ModelCase>& info) {
                             return std::string(info.param.name);
                         });

// Where the demo's cone reaches furthest for a hint part: the demo puts its
// pointer (a frame that looks along +X) at the part's own position, with the
// part's angles and scale, and bobs the cone (height 2, its tip along the
// pointer's Z) up to 0.5 along that axis.
QVector3D FurthestConeTip(const scene3d::Node& hint) {
    scene3d::DummyCube pointer;
    pointer.SetPosition(hint.Position());
    pointer.SetUp({0, 1, 0});
    pointer.SetDirection({1, 0, 0});
    pointer.SetRollAngle(hint.RollAngle());
    pointer.SetTurnAngle(hint.TurnAngle());
    pointer.SetPitchAngle(hint.PitchAngle());
    pointer.SetScale(hint.Scale());
    return pointer.LocalMatrix().map(QVector3D(0, 0, 0.5F + 1.0F));
}

// The corners of a part's drawn geometry, in the scene's space.
std::pair<QVector3D, QVector3D> WorldBox(const scene3d::Node& node) {
    const QMatrix4x4 world = node.WorldMatrix();
    QVector3D low(1e9F, 1e9F, 1e9F), high(-1e9F, -1e9F, -1e9F);
    for (const scene3d::MeshPart& piece : node.Mesh().parts) {
        for (const QVector3D& local : piece.positions) {
            const QVector3D p = world.map(local);
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], p[axis]);
                high[axis] = std::max(high[axis], p[axis]);
            }
        }
    }
    return {low, high};
}

TEST(HintParts, EachStandsAtTheTopAndTheConeReachesThePartItIsNamedFor) {
    const struct {
        const char* file;
        // The parts explained, in the order the demo tells them.
        std::vector<std::string> story;
    } cases[] = {
        {"calcT1.gkv", {"indik", "k7", "k_plus", "k_res", "km4", "km1", "km3", "k_clr", "panel"}},
        {"clockT1.gkv", {"pincap", "digit", "disk", "inlay"}},
        {"calendT1.gkv", {"mn_up", "yr_up", "kart"}},
        {"compT1.gkv", {"disp", "door", "power", "keyb"}},
    };
    constexpr float kSlack = 0.05F;
    for (const auto& c : cases) {
        const LoadedModel model(c.file);
        ASSERT_TRUE(model.result.Ok()) << c.file;
        std::vector<std::string> told;
        for (int n = 1; n <= model.PartCount(); ++n) {
            const PartRecord& hint = model.PartAt(n);
            if (!hint.Name.starts_with("ht_")) {
                continue;
            }
            const std::string target = hint.Name.substr(3);
            told.push_back(target);
            EXPECT_FALSE(hint.PartString.empty()) << c.file << ": " << hint.Name;
            // The cone is placed by the part's own position: only a part
            // under nothing has it in the scene's space.
            EXPECT_EQ(hint.SceneObject->Parent(), model.RootNode()) << c.file << ": " << hint.Name;
            const PartRecord* explained = model.Find(target);
            ASSERT_NE(explained, nullptr) << c.file << ": " << hint.Name;
            ASSERT_EQ(explained->Name, target) << c.file;
            const QVector3D tip = FurthestConeTip(*hint.SceneObject);
            const auto [low, high] = WorldBox(*explained->SceneObject);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(tip[axis], low[axis] - kSlack) << c.file << ": " << hint.Name;
                EXPECT_LE(tip[axis], high[axis] + kSlack) << c.file << ": " << hint.Name;
            }
        }
        EXPECT_EQ(told, c.story) << c.file;
    }
}

QVector3D LocalPosition(const LoadedModel& model, std::string_view name) {
    return model.Node(name).Position();
}

TEST(CalculatorModel, KeysAndRimsRestAtTheHeightsOfKeyOne) {
    // A pressed key goes down from k1's resting y and back up to it, whatever the key.
    const LoadedModel calc("calcT1.gkv");
    ASSERT_TRUE(calc.result.Ok());
    const scene3d::Node& keyOne = calc.Node("k1");
    const scene3d::Node& rimOne = calc.Node("r1");
    const scene3d::Node& panel = calc.Node("panel");
    for (const runner::CalculatorKey key : runner::kCalculatorKeys) {
        const std::string keyName = runner::KeyPartName(key);
        const std::string rimName = runner::RimPartName(key);
        const scene3d::Node& keyNode = calc.Node(keyName);
        const scene3d::Node& rimNode = calc.Node(rimName);
        EXPECT_EQ(keyNode.Parent(), keyOne.Parent()) << keyName;
        EXPECT_EQ(rimNode.Parent(), rimOne.Parent()) << rimName;
        EXPECT_FLOAT_EQ(keyNode.Position().y(), keyOne.Position().y()) << keyName;
        EXPECT_FLOAT_EQ(rimNode.Position().y(), rimOne.Position().y()) << rimName;
        // The key sits in its own rim.
        EXPECT_FLOAT_EQ(keyNode.WorldPosition().x(), rimNode.WorldPosition().x()) << keyName;
        EXPECT_FLOAT_EQ(keyNode.WorldPosition().z(), rimNode.WorldPosition().z()) << keyName;
        // The panel is the lid's picture insert; the keys never go with it.
        EXPECT_FALSE(panel.IsAncestorOf(&keyNode)) << keyName;
        EXPECT_FALSE(panel.IsAncestorOf(&rimNode)) << rimName;
    }
}

TEST(ClockModel, HandsTurnClockwiseFromTwelveOnTheSideTheCameraSees) {
    const LoadedModel clock("clockT1.gkv");
    ASSERT_TRUE(clock.result.Ok());
    const scene3d::Node& dial = clock.Node("disk");
    const QVector3D centre = dial.WorldPosition();
    const QVector3D front = dial.WorldMatrix().mapVector(QVector3D(0, 0, 1)).normalized();
    EXPECT_GT(QVector3D::dotProduct(front, kDefaultCamera - centre), 0)
        << "the dial faces away from the default camera";
    for (const char* word : {"hour", "min", "sec"}) {
        scene3d::Node& pivot = clock.Node(std::string("gl_") + word);
        const scene3d::Node& hand = clock.Node(std::string("r_") + word);
        ASSERT_TRUE(pivot.IsAncestorOf(&hand)) << word << " hand does not turn with its pivot";
        pivot.SetPitchAngle(0);
        const QVector3D atTwelve = hand.WorldPosition() - centre;
        pivot.SetPitchAngle(90);
        const QVector3D atThree = hand.WorldPosition() - centre;
        EXPECT_GT(atTwelve.y(), 0) << word << " hand at 0 degrees does not point up";
        // Seen from the front (looking along -front), 90 degrees lies right of 12.
        const QVector3D right = QVector3D::crossProduct(-front, atTwelve);
        EXPECT_GT(QVector3D::dotProduct(atThree, right), 0) << word << " hand runs anticlockwise";
    }
}

TEST(CalendarModel, CellsFormSixRowsOfSevenUnderHeadingsAndShareTheMarkersFrame) {
    const LoadedModel calendar("calendT1.gkv");
    ASSERT_TRUE(calendar.result.Ok());
    const std::vector<std::string> cells = Numbered("d", 42);
    const std::vector<std::string> headings = Numbered("n", 7);
    const scene3d::Node& marker = calendar.Node("tek");
    for (int i = 0; i < 42; ++i) {
        const int row = i / 7;
        const int column = i % 7;
        const scene3d::Node& cell = calendar.Node(cells[static_cast<std::size_t>(i)]);
        // The calendar copies a cell's x and y to the marker.
        EXPECT_EQ(cell.Parent(), marker.Parent()) << cells[static_cast<std::size_t>(i)];
        const QVector3D here = cell.Position();
        const QVector3D rowStart =
            LocalPosition(calendar, cells[static_cast<std::size_t>(row * 7)]);
        const QVector3D columnTop =
            LocalPosition(calendar, cells[static_cast<std::size_t>(column)]);
        EXPECT_FLOAT_EQ(here.y(), rowStart.y()) << cells[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(here.x(), columnTop.x()) << cells[static_cast<std::size_t>(i)];
        if (column > 0) {
            EXPECT_GT(here.x(),
                      LocalPosition(calendar, cells[static_cast<std::size_t>(i - 1)]).x());
        }
        if (row > 0) {
            EXPECT_LT(here.y(),
                      LocalPosition(calendar, cells[static_cast<std::size_t>(i - 7)]).y());
        }
    }
    for (int column = 0; column < 7; ++column) {
        const QVector3D heading =
            LocalPosition(calendar, headings[static_cast<std::size_t>(column)]);
        const QVector3D top = LocalPosition(calendar, cells[static_cast<std::size_t>(column)]);
        EXPECT_FLOAT_EQ(heading.x(), top.x()) << headings[static_cast<std::size_t>(column)];
        EXPECT_GT(heading.y(), top.y()) << headings[static_cast<std::size_t>(column)];
    }
}

TEST(CalendarModel, ArrowButtonsRestAtTheDepthOfNextMonth) {
    // Every button is pushed in from, and released back to, mn_up's resting z.
    const LoadedModel calendar("calendT1.gkv");
    ASSERT_TRUE(calendar.result.Ok());
    const scene3d::Node& nextMonth = calendar.Node("mn_up");
    for (const char* name : {"mn_dn", "yr_up", "yr_dn"}) {
        const scene3d::Node& button = calendar.Node(name);
        EXPECT_EQ(button.Parent(), nextMonth.Parent()) << name;
        EXPECT_FLOAT_EQ(button.Position().z(), nextMonth.Position().z()) << name;
    }
}

// A point of a cube part, given in the cube's own units, seen from another node.
QVector3D PointIn(const scene3d::Node& from, const scene3d::Node& node, const QVector3D& local) {
    return from.WorldMatrix().inverted().map(node.WorldMatrix().map(local));
}

TEST(ComputerModel, TrayLiesInTheBoxAndSlidesOutThroughTheDriveFront) {
    const LoadedModel computer("compT1.gkv");
    ASSERT_TRUE(computer.result.Ok());
    const auto* box = dynamic_cast<const scene3d::Cube*>(&computer.Node("box"));
    auto* tray = dynamic_cast<scene3d::Cube*>(&computer.Node("dpad"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(tray, nullptr);
    const float boxFront = box->Width() / 2;
    const QVector3D trayFront(tray->Width() / 2, 0, 0);
    // The drive's front is on the box's +X side, where the tray comes out.
    EXPECT_GT(PointIn(*box, computer.Node("cdface"), {}).x(), boxFront - 0.01F);
    EXPECT_LE(PointIn(*box, *tray, trayFront).x(), boxFront + 0.1F) << "the closed tray sticks out";
    // Opening adds 2.0 to the tray's x, as the computer does.
    tray->SetPosition(tray->Position() + QVector3D(2.0F, 0, 0));
    EXPECT_GT(PointIn(*box, *tray, trayFront).x(), boxFront + 1.5F) << "the open tray stays in";
}

TEST(PictureModel, PictureIsAPlaneThatFacesTheDefaultCamera) {
    // The picture's width and height are a plane's.
    const LoadedModel picture("pictT1.gkv");
    ASSERT_TRUE(picture.result.Ok());
    const PartRecord* part = picture.Find("drag");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Kind, PartKindPlane);
    const scene3d::Node& plane = *part->SceneObject;
    const QVector3D front = plane.WorldMatrix().mapVector(QVector3D(0, 0, 1));
    EXPECT_GT(QVector3D::dotProduct(front, kDefaultCamera - plane.WorldPosition()), 0);
}

}  // namespace
}  // namespace tesmo
