// Saved views: the tag reader, the written form, and loading back through
// started catalogue entries.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/context/host_context.h"
#include "host/scene/view/view_file.h"
#include "host/scene/view/view_tags.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"
#include "shared/protocol/exchange_block.h"
#include "tests/host_start/temp_folder.h"

namespace tesmo {
namespace {

// Checks saved views from tag text to scene nodes and back. The plain tests take the tag reader,
// the name matching and the number format alone; the ViewTest cases run SaveView, LoadViewText and
// LoadView on a HostContext whose hooks are replaced by recording lambdas. Saving sends notices to
// things of the area and writes their nodes and then the camera as tags. Loading asks
// startCatalogueEntry for each view tag's name, which here adds the object before it returns, then
// applies the tag's values and serves pending messages.
TEST(MarkupTags, Reading) {
    using Tags = std::vector<MarkupTag>;
    // Whole tag lists are compared, so the number and order of tags and keys count as well as
    // their text. The name is printed when a case fails.
    const struct {
        const char* name;
        std::string text;
        Tags tags;
    } cases[] = {
        {"PlainTagWithQuotedValues",
         R"(<tesmo name="calc" pos="1,2,3">)",
         {{"tesmo", {{"name", "calc"}, {"pos", "1,2,3"}}}}},
        {"TagSpanningLinesTakesEachLineEndAsABlank",
         "<tesmo name=\"a\"\r\n pos=\"1\"\npos2=x\rang=\"2\">",
         {{"tesmo", {{"name", "a"}, {"pos", "1"}, {"pos2", "x"}, {"ang", "2"}}}}},
        {"BlankInsideQuotesDoesNotSeparate",
         R"(<p title="a b  c" x=y>)",
         {{"p", {{"title", "a b  c"}, {"x", "y"}}}}},
        {"TextBetweenTagsIsPassedOver",
         "hello <a> world <b c=d> !",
         {{"a", {}}, {"b", {{"c", "d"}}}}},
        {"LoneQuoteValueKeepsItsQuote", R"(<t k=">)", {{"t", {{"k", "\""}}}}},
        {"PieceWithoutEqualsIsAKeyWithoutValue", "<input checked>", {{"input", {{"checked", ""}}}}},
        {"OnlyTheFirstEqualsSplits", "<t k=a=b>", {{"t", {{"k", "a=b"}}}}},
        {"TagLeftOpenAtTheEndIsDropped", "<a><b x=1", {{"a", {}}}},
        {"EmptyTagHasNoName", "<>", {{"", {}}}},
        {"NoTags", "just text > here", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadMarkupTags(c.text), c.tags) << c.name;
    }
}

// The whole name has to match: "tesm" and "tesmos" show that neither a shorter nor a longer name
// passes.
TEST(MarkupTags, ViewTagNamesAndKeysIgnoreCase) {
    for (const char* name : {"tesmo", "TESMO", "Tesmo", "ZUUZ", "zuuz"}) {
        EXPECT_TRUE(IsViewTag({name, {}})) << name;
    }
    for (const char* name : {"tesm", "tesmos", "p", ""}) {
        EXPECT_FALSE(IsViewTag({name, {}})) << name;
    }
    EXPECT_TRUE(SameKey("NaMe", "name"));
    EXPECT_FALSE(SameKey("names", "name"));
}

TEST(ViewNumbers, FixedPointWithFiveDecimals) {
    // Both -0.0 and -1e-7 must print without a sign. The other values are exact in binary, so
    // their text does not hang on rounding.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.5F, "0.50000"},   {-2.5F, "-2.50000"}, {0.0F, "0.00000"},         {-0.0F, "0.00000"},
        {-1e-7F, "0.00000"}, {12.0F, "12.00000"}, {-300.125F, "-300.12500"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ViewNumber(c.value), c.text) << c.value;
    }
    // Three different fallback numbers show which component was left alone. A piece that is
    // present but unreadable, as in "x,,2", counts as 0, while a piece that is absent keeps the
    // old value.
    const QVector3D kept(7, 8, 9);
    EXPECT_EQ(ReadViewTriple("1,-2.5,3e1", kept), QVector3D(1, -2.5F, 30));
    EXPECT_EQ(ReadViewTriple("1", kept), QVector3D(1, 8, 9)) << "missing numbers stay";
    EXPECT_EQ(ReadViewTriple("x,,2", kept), QVector3D(0, 0, 2)) << "empty pieces read 0";
    EXPECT_EQ(ReadViewTriple("1,2,3,4", kept), QVector3D(1, 2, 3));
}

// A host with one area scene; starting a catalogue entry adds an object with a
// Root, as a registering thing would.
class ViewTest : public ::testing::Test {
protected:
    // The hooks capture this and work on the fixture's own members: camera is the view's camera,
    // and top is the parent of the nodes that AddObject creates.
    ViewTest() {
        top = scene.Root().Create<scene3d::DummyCube>("DummyCube1");
        host.objects.CurrentArea = 1;
        area.cameraPosition = [this] { return camera; };
        area.setCameraPosition = [this](const QVector3D& p) { camera = p; };
        area.startCatalogueEntry = [this](const std::string& id) {
            // The id is recorded before the check, so started also lists requests that added no
            // object.
            started.push_back(id);
            if (id == "CAMERA" || id == "unknown") {
                return;  // no such entry
            }
            AddObject(id, 1);
        };
        area.processPendingMessages = [this] { ++pendingRounds; };
        // writeBlock has to run first, since it fills the thing's block from which the name is
        // then read. Windows are numbered from 100, so window 101 belongs to blocks[1].
        host.objects.Hooks().sendNotice = [this](std::int32_t window, std::int32_t code,
                                                 std::int32_t lParam,
                                                 const NoticeBlockWriter& writeBlock) {
            if (writeBlock) {
                writeBlock();
            }
            notices.push_back({window, code, lParam});
            names.push_back(protocol::ReadPText(protocol::BlockAt(blocks[window - 100].data())));
        };
    }
    // The hooks append to vectors declared after host, which are destroyed before it. Clearing
    // here runs while all of them still exist.
    ~ViewTest() override { host.objects.Clear(); }

    // Numbers come from the table's count after the addition: the first object gets ID1, window
    // 101 and blocks[1]. Slot 0 stays unused, so the eight blocks allow at most seven objects in a
    // test. The block belongs to the fixture and the node to the scene; the record only points at
    // them.
    ObjectRecord& AddObject(const std::string& id, int areaIndex) {
        ObjectRecord* o = host.objects.AddObject();
        o->CatalogueId = id;
        o->InstanceId = "ID" + std::to_string(host.objects.ObjectCount());
        o->AreaIndex = areaIndex;
        o->ThingWindow = 100 + host.objects.ObjectCount();
        o->ExchangeView = reinterpret_cast<char*>(blocks[host.objects.ObjectCount()].data());
        o->ExchangeSize = protocol::kExchangeBlockSize;
        o->Root = top->Create<scene3d::DummyCube>("");
        return *o;
    }

    // The bytes are read in binary so that the line ends can be compared. A failed save is noted
    // without ending the test.
    std::string Saved(const std::string& settingsFile = "s.ini") {
        const std::string file = folder.Path() + "view.tmv";
        EXPECT_TRUE(SaveView(host, area, file, settingsFile));
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    struct Notice {
        std::int32_t window, code, lParam;
        bool operator==(const Notice&) const = default;
    };

    testing::TempFolder folder;
    // Declared before host, so the nodes outlive the records that point at them.
    scene3d::Scene scene;
    scene3d::DummyCube* top = nullptr;
    HostContext host;
    ViewArea area;
    QVector3D camera{0, 5, -10};
    std::vector<std::string> started;
    std::vector<Notice> notices;
    std::vector<std::string> names;
    int pendingRounds = 0;
    std::array<std::array<std::uint8_t, protocol::kExchangeBlockSize>, 8> blocks{};
};

// The object of area 2 takes ID2 and window 102 but must appear nowhere, which is why the text
// goes from ID1 to ID3 and the notices from 101 to 103. In the ang triple the roll angle comes
// first and the turn angle second.
TEST_F(ViewTest, SavingWritesEachObjectOfTheAreaThenTheCamera) {
    ObjectRecord& calc = AddObject("CALC-T1", 1);
    calc.Root->SetPosition({1.5F, -2, 0});
    calc.Root->SetTurnAngle(90);
    calc.Root->SetScale({2, 2, 2});
    AddObject("OTHER", 2);
    ObjectRecord& clock = AddObject("CLOCK-T1", 1);
    clock.Root->SetRollAngle(-45.25F);

    EXPECT_EQ(Saved("C:/x/CALC-T1.ini"),
              "<tesmo name=\"CALC-T1\" id=\"ID1\" \r\n"
              " pos=\"1.50000,-2.00000,0.00000\" ang=\"0.00000,90.00000,0.00000\" "
              "scl=\"2.00000,2.00000,2.00000\">\r\n"
              "<tesmo name=\"CLOCK-T1\" id=\"ID3\" \r\n"
              " pos=\"0.00000,0.00000,0.00000\" ang=\"-45.25000,0.00000,0.00000\" "
              "scl=\"1.00000,1.00000,1.00000\">\r\n"
              "<tesmo name=\"CAMERA\"\r\n"
              " pos=\"0.00000,5.00000,-10.00000\">\r\n");
    // Each thing of the area was asked, in table order, to save its settings.
    EXPECT_EQ(notices, (std::vector<Notice>{{101, 1010, 257}, {103, 1010, 259}}));
    // Both things are handed the same settings file, though its name matches only the first one.
    EXPECT_EQ(names, (std::vector<std::string>{"C:/x/CALC-T1.ini", "C:/x/CALC-T1.ini"}));
}

// The numbers all survive five decimals exactly, so the vectors can be compared for equality.
// Three different angles would expose a swapped pair.
TEST_F(ViewTest, ASavedViewLoadsBackToTheSameObjectsAndCamera) {
    ObjectRecord& first = AddObject("CALC-T1", 1);
    first.Root->SetPosition({1, 2, 3});
    first.Root->SetRollAngle(10);
    first.Root->SetTurnAngle(20);
    first.Root->SetPitchAngle(30);
    first.Root->SetScale({0.5F, 1, 2});
    ObjectRecord& second = AddObject("CLOCK-T1", 1);
    second.Root->SetPosition({-4, 0, 8.25F});
    const std::string text = Saved();

    // Table, camera and request list are emptied so that what is found afterwards can only come
    // from the text. The area is set again so that the load does not depend on its surviving the
    // clear.
    host.objects.Clear();
    host.objects.CurrentArea = 1;
    camera = {};
    started.clear();
    LoadViewText(host, area, text);

    // The camera's name is requested like any other and adds nothing, hence three requests and
    // three rounds but two objects.
    EXPECT_EQ(started, (std::vector<std::string>{"CALC-T1", "CLOCK-T1", "CAMERA"}));
    ASSERT_EQ(host.objects.ObjectCount(), 2);
    const scene3d::Node& a = *host.objects.ObjectAt(1)->Root;
    const scene3d::Node& b = *host.objects.ObjectAt(2)->Root;
    EXPECT_EQ(a.Position(), QVector3D(1, 2, 3));
    EXPECT_EQ(QVector3D(a.RollAngle(), a.TurnAngle(), a.PitchAngle()), QVector3D(10, 20, 30));
    EXPECT_EQ(a.Scale(), QVector3D(0.5F, 1, 2));
    EXPECT_EQ(b.Position(), QVector3D(-4, 0, 8.25F));
    EXPECT_EQ(camera, QVector3D(0, 5, -10));
    EXPECT_EQ(pendingRounds, 3) << "messages are served after every tag";
}

TEST_F(ViewTest, UpperCaseTagsAndKeysLoadAlike) {
    // The second tag has the other accepted name, an unquoted value and no blank or line end
    // before it.
    LoadViewText(host, area,
                 "<TESMO NAME=\"CALC-T1\" ID=\"x\"\r\n POS=\"1,2,3\" Scl=\"2,2,2\">"
                 "<zuuz name=CAMERA pos=\"4,5,6\">");
    ASSERT_EQ(host.objects.ObjectCount(), 1);
    EXPECT_EQ(host.objects.ObjectAt(1)->Root->Position(), QVector3D(1, 2, 3));
    EXPECT_EQ(host.objects.ObjectAt(1)->Root->Scale(), QVector3D(2, 2, 2));
    EXPECT_EQ(camera, QVector3D(4, 5, 6));
}

// The table is still empty when the camera record is read, so there is no object its position
// could go to. The object that follows has no pos and must stay at the origin instead of taking
// over 1,1,1.
TEST_F(ViewTest, ACameraRecordFirstMovesTheCameraAndStartsNoObject) {
    LoadViewText(host, area, R"(<tesmo name="CAMERA" pos="1,1,1"><tesmo name="CALC-T1">)");
    EXPECT_EQ(camera, QVector3D(1, 1, 1));
    EXPECT_EQ(host.objects.ObjectCount(), 1);
    EXPECT_EQ(host.objects.ObjectAt(1)->Root->Position(), QVector3D(0, 0, 0));
}

// Values go to the newest object in the table, whether or not the tag's own request added it.
TEST_F(ViewTest, AnUnknownEntryMovesTheNewestObjectAlreadyThere) {
    AddObject("CALC-T1", 1);
    LoadViewText(host, area, R"(<tesmo name="unknown" pos="9,9,9">)");
    EXPECT_EQ(host.objects.ObjectCount(), 1);
    EXPECT_EQ(host.objects.ObjectAt(1)->Root->Position(), QVector3D(9, 9, 9));
}

TEST_F(ViewTest, OnlyViewTagsOfAnHtmlPageCount) {
    // The page sets traps: body has a pos, and the link and the image have names, but only the
    // Tesmo tag may start something. That tag also runs over a line end.
    const std::string page = R"(<html><head><title>My desk</title></head>
<body bgcolor="#ffffff" pos="7,7,7">
<p>Here is my calculator: <a href="calc.html" name="x">link</a></p>
<Tesmo name="CALC-T1"
  pos="0,1,0">
<img src="pic.png" name="CLOCK-T1">
</body></html>)";
    const std::string file = folder.Write("desk.html", page);
    EXPECT_TRUE(LoadView(host, area, file));
    EXPECT_EQ(started, (std::vector<std::string>{"CALC-T1"}));
    ASSERT_EQ(host.objects.ObjectCount(), 1);
    EXPECT_EQ(host.objects.ObjectAt(1)->Root->Position(), QVector3D(0, 1, 0));
}

TEST_F(ViewTest, AMissingFileDoesNothing) {
    // The result alone tells of the failure; no tag is handled, so no messages are served either.
    EXPECT_FALSE(LoadView(host, area, folder.Path() + "none.tmv"));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(pendingRounds, 0);
}

// Without a block the thing has nowhere to receive the settings file name, so the notice is left
// out, but its tag is still written.
TEST_F(ViewTest, AThingWithoutABlockIsNotAskedToSave) {
    ObjectRecord& o = AddObject("CALC-T1", 1);
    PointAtEmptyExchange(o);
    const std::string text = Saved();
    EXPECT_TRUE(notices.empty());
    EXPECT_NE(text.find("CALC-T1"), std::string::npos);
}

TEST_F(ViewTest, ASaveThatFailsPartWayKeepsTheOldView) {
    const std::string file = folder.Path() + "view.tmv";
    AddObject("CALC-T1", 1);
    ASSERT_TRUE(SaveView(host, area, file, "s.ini"));
    const std::string old = testing::TempFolder::Read(file);
    // A second object makes the new text differ from the old one; otherwise comparing the contents
    // would prove nothing.
    AddObject("CLOCK-T1", 1);
    // The disk fills up after the first few bytes of the new view.
    int calls = 0;
    const platform::WriteBytesFunction failing = [&calls](int fd, const char* data,
                                                          std::size_t size) -> ssize_t {
        // At most 10 bytes get through, too few for even the first tag, and the next call fails.
        if (calls++ == 0) {
            return ::write(fd, data, std::min<std::size_t>(size, 10));
        }
        errno = ENOSPC;
        return -1;
    };
    EXPECT_FALSE(SaveView(host, area, file, "s.ini", failing));
    EXPECT_EQ(testing::TempFolder::Read(file), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left beside the view";
    // Without this the test would also pass if the save had failed before writing or had never
    // used the function.
    EXPECT_GT(calls, 1) << "the write really failed part-way";
}

}  // namespace
}  // namespace tesmo
