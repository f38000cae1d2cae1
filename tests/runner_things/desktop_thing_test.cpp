// The desktop's ring of icon cards from a desktop folder, double clicks on
// the cards, and the picture thing's double click.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "model_host.h"
#include "runner/things/desktop/desktop_ring.h"
#include "runner/things/desktop_thing.h"
#include "runner/things/picture_thing.h"

namespace tesmo::runner {
namespace {

using protocol::PropertyCode;
using test::ModelHost;

// The temporary QFile closes again at once and leaves an empty file. A failed assertion leaves
// only this helper, not the calling test, though the test is still marked as failed.
void MakeFile(const QTemporaryDir& folder, const QString& name) {
    ASSERT_TRUE(QFile(folder.filePath(name)).open(QIODevice::WriteOnly)) << name.toStdString();
}

// The order is by character code, so "." comes before capitals and capitals before small letters,
// with folders mixed in among files. The limit cuts after sorting: 2 keeps ".profile" and
// "Projects". A missing folder gives an empty list.
TEST(DesktopRing, EntriesAreSortedHiddenOnesIncludedAndCut) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"b.txt", ".profile", "a.desktop", "c"}) {
        MakeFile(folder, name);
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir("Projects"));
    EXPECT_EQ(DesktopEntries(folder.path().toStdString()),
              (std::vector<std::string>{".profile", "Projects", "a.desktop", "b.txt", "c"}));
    EXPECT_EQ(DesktopEntries(folder.path().toStdString(), 2),
              (std::vector<std::string>{".profile", "Projects"}));
    EXPECT_TRUE(DesktopEntries(folder.filePath("missing").toStdString()).empty());
}

// Only the last extension goes, so "archive.tar.gz" keeps ".tar". A dot at the very start begins
// the name and not an extension, or ".profile" would have an empty hint.
TEST(DesktopRing, HintIsTheNameWithoutItsExtension) {
    const struct {
        const char* name;
        const char* hint;
    } cases[] = {
        {"notes.txt", "notes"},
        {"archive.tar.gz", "archive.tar"},
        {"Projects", "Projects"},
        {".profile", ".profile"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IconHintText(c.name), c.hint) << c.name;
    }
}

// The folder and the coin are replaced so that the ring comes out the same each time. The lambdas
// refer to the fixture's members, so files made before SetUpThing are seen by it.
class DesktopThingTest : public ::testing::Test {
protected:
    DesktopThingTest() {
        services_.DesktopFolder = [this] { return folder_.path().toStdString(); };
        // Gives false first and then alternates, which is what makes the near and far cards
        // predictable.
        services_.CoinFlip = [this] { return (++flips_ % 2) == 0; };
        services_.OpenWithShell = [this](const std::string& path) { opened_.push_back(path); };
    }
    DesktopThing SetUpThing() {
        DesktopThing thing(services_);
        // The model has no parts of its own, so whatever the tests find was created by the thing.
        thing.PartListArrived(link_, "|");
        return thing;
    }
    std::string PathOf(const char* name) const { return folder_.filePath(name).toStdString(); }

    QTemporaryDir folder_;
    ModelHost host_;
    ThingLink link_{host_, 1};
    ThingServices services_;
    int flips_ = 0;
    std::vector<std::string> opened_;
};

TEST_F(DesktopThingTest, FourEntriesStandAtQuarterTurns) {
    for (const char* name : {"a.txt", "b.png", "c", "d.pdf"}) {
        MakeFile(folder_, name);
    }
    const DesktopThing thing = SetUpThing();
    ASSERT_EQ(thing.Icons().size(), 4U);
    // Each entry makes three parts in a row, a holder of kind 21 and two cards of kind 7, so four
    // entries make twelve.
    EXPECT_EQ(host_.CreatedKinds,
              (std::vector<std::int32_t>{21, 7, 7, 21, 7, 7, 21, 7, 7, 21, 7, 7}));
    // Entry i of n stands at (i + 1) * 360 / n degrees: with four entries the first is at 90 and
    // the last at 360, not 0.
    const float turns[] = {90, 180, 270, 360};
    const char* names[] = {"a.txt", "b.png", "c", "d.pdf"};
    for (std::size_t i = 0; i < 4; ++i) {
        const DesktopThing::Icon& icon = thing.Icons()[i];
        EXPECT_FLOAT_EQ(host_.Number(icon.Holder, PropertyCode::TurnAngle), turns[i]) << i;
        EXPECT_EQ(host_.Parents[icon.Front], icon.Holder) << i;
        EXPECT_EQ(host_.Parents[icon.Back], icon.Holder) << i;
        EXPECT_EQ(icon.Path, PathOf(names[i]));
        for (const std::int32_t card : {icon.Front, icon.Back}) {
            EXPECT_EQ(host_.Text(card, PropertyCode::FileIcon), PathOf(names[i])) << i;
            EXPECT_EQ(host_.Text(card, PropertyCode::HintText), IconHintText(names[i])) << i;
            EXPECT_FLOAT_EQ(host_.Number(card, PropertyCode::FrontDiffuse), 16777215.0F) << i;
        }
        // Odd cards draw "near", even cards "far"; the back card stands
        // behind the front card's face.
        const float radius = i % 2 == 0 ? 1.0F : 2.0F;
        EXPECT_FLOAT_EQ(host_.Number(icon.Front, PropertyCode::PositionZ), radius) << i;
        EXPECT_FLOAT_EQ(host_.Number(icon.Back, PropertyCode::PositionZ), radius - 0.01F) << i;
        EXPECT_FLOAT_EQ(host_.Number(icon.Holder, PropertyCode::ScaleX), 2.5F) << i;
        // The cards stand back to back: the back one is turned half round, while the front one
        // keeps its angle and is never given one.
        EXPECT_FLOAT_EQ(host_.Number(icon.Back, PropertyCode::TurnAngle), 180.0F) << i;
        EXPECT_FALSE(host_.Numbers.contains({icon.Front, PropertyCode::TurnAngle})) << i;
    }
}

TEST_F(DesktopThingTest, EmptyOrMissingFolderMakesNoCards) {
    SetUpThing();
    EXPECT_TRUE(host_.CreatedKinds.empty());
    // The host is not cleared in between, so an empty list after the second set-up speaks for both
    // folders.
    services_.DesktopFolder = [] { return std::string("/nowhere/at/all"); };
    SetUpThing();
    EXPECT_TRUE(host_.CreatedKinds.empty());
}

TEST_F(DesktopThingTest, FullFolderShowsSixteenCardsAllAround) {
    for (int i = 0; i < 20; ++i) {
        // The number is padded to two digits so that sorting by name is also sorting by number;
        // "entry2" would otherwise come after "entry19".
        MakeFile(folder_, QString("entry%1").arg(i, 2, 10, QChar('0')));
    }
    const DesktopThing thing = SetUpThing();
    // Of the 20 entries the first 16 in name order stay, entry00 to entry15, and the step between
    // cards is 360 / 16 = 22.5 degrees.
    ASSERT_EQ(thing.Icons().size(), 16U);
    EXPECT_FLOAT_EQ(host_.Number(thing.Icons()[0].Holder, PropertyCode::TurnAngle), 22.5F);
    EXPECT_FLOAT_EQ(host_.Number(thing.Icons()[15].Holder, PropertyCode::TurnAngle), 360.0F);
    EXPECT_EQ(thing.Icons()[15].Path, PathOf("entry15"));
}

TEST_F(DesktopThingTest, DoubleClickOnEitherCardOpensItsEntry) {
    for (const char* name : {"a.txt", "b.txt"}) {
        MakeFile(folder_, name);
    }
    DesktopThing thing = SetUpThing();
    const DesktopThing::Icon second = thing.Icons()[1];
    thing.PartDoubleClicked(link_, second.Front);
    thing.PartDoubleClicked(link_, second.Back);
    // The holder belongs to the ring but is no card, and 0 is no part at all, since numbers start
    // at 1. Neither may open anything.
    thing.PartDoubleClicked(link_, second.Holder);
    thing.PartDoubleClicked(link_, 0);
    EXPECT_EQ(opened_, (std::vector<std::string>{PathOf("b.txt"), PathOf("b.txt")}));
}

TEST(PictureThing, DoubleClickOpensItsFile) {
    ModelHost host;
    ThingLink link(host, 1);
    PictureThing picture;
    picture.PartListArrived(link, "|drag|");
    picture.PartDoubleClicked(link, 1);
    EXPECT_EQ(host.Count("open"), 0) << "no file chosen yet";
    // The fifth setting is the file to open. It is separate from the picture in the first one, so
    // the double click opens sea.txt and not sea.jpg.
    picture.SettingsApplied(link, {"sea.jpg", "3", "2", "Sea", "/home/u/sea.txt"});
    picture.PartDoubleClicked(link, 1);
    EXPECT_EQ(host.Log.back(), "open '/home/u/sea.txt'");
}

}  // namespace
}  // namespace tesmo::runner
