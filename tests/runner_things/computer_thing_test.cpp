// The computer on its model: its labels from the processor, the CD tray, the
// power button, the settings pages behind double clicks and the screen check.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

#include "model_host.h"
#include "runner/things/computer/computer_labels.h"
#include "runner/things/computer_thing.h"

namespace tesmo::runner {
namespace {

using platform::CdTrayMove;
using platform::SettingsApplet;
using protocol::PropertyCode;
using test::Model;
using test::ModelHost;

// The match depends on case: "AuthenticAMD" gives AMD while "amd-like cpu" falls to Intel with
// every other vendor text listed here. Only a missing text, not an unfamiliar one, gives the
// neutral "CPU".
TEST(ComputerLabels, MakerWordFromTheVendorText) {
    const struct {
        const char* name;
        std::optional<std::string> vendor;
        const char* word;
    } cases[] = {
        {"AmdVendor", "AuthenticAMD", "AMD"},
        {"IntelVendor", "GenuineIntel", "Intel"},
        {"AnyOtherVendorCountsAsIntel", "CentaurHauls", "Intel"},
        {"LowerCaseAmdIsNotAmd", "amd-like cpu", "Intel"},
        {"NoIdentification", std::nullopt, "CPU"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProcessorMakerWord(c.vendor), c.word) << c.name;
    }
}

// The order fixes the part numbers, counted from 1, so "box" is 1 and "disp" is 12. Tests look
// parts up by name and don't depend on these numbers.
Model ComputerModel() {
    return Model({"box",     "power",  "dpad",    "door",    "cdface", "mhz",   "cpu",
                  "disk",    "kmonit", "pmonit3", "pmonit1", "disp",   "din2",  "pdin2",
                  "pmonit2", "pdin1",  "din1",    "keyb",    "mouse",  "rkeyb", "pkeyb",
                  "padmn",   "padmv",  "kdin2",   "kdin1",   "kbox"});
}

class ComputerThingTest : public ::testing::Test {
protected:
    ComputerThingTest() {
        services_.ProcessorVendor = [] { return std::optional<std::string>("AuthenticAMD"); };
        services_.ProcessorClockMhz = [] { return std::int64_t{2400}; };
        // Records the move before answering, so failed tries are listed too. trayWorks_ is read at
        // the time of the call, and a test can therefore change it after construction.
        services_.MoveCdTray = [this](CdTrayMove move) {
            trayMoves_.push_back(move);
            return trayWorks_;
        };
        services_.OpenSettingsApplet = [this](SettingsApplet applet) {
            applets_.push_back(applet);
        };
        // The slash is added here because the thing appends script names directly to the folder.
        runnerDir_ = folder_.path().toStdString() + "/";
    }

    // Each call makes a new thing on the same host, so numbers and texts set through an earlier
    // thing stay in the host until they are overwritten.
    std::unique_ptr<ComputerThing> SetUpThing() {
        auto thing = std::make_unique<ComputerThing>(runnerDir_, services_);
        thing->PartListArrived(link_, model_.PartList());
        return thing;
    }
    // Builds the whole log line with its closing quote, so that Count, which compares beginnings,
    // matches this script and no longer name.
    std::string Paint(const std::string& part, const std::string& script) const {
        return "paint " + std::to_string(model_[part]) + " '" + runnerDir_ + script + "'";
    }

    QTemporaryDir folder_;
    std::string runnerDir_;
    Model model_ = ComputerModel();
    ModelHost host_;
    ThingLink link_{host_, 1};
    ThingServices services_;
    std::vector<CdTrayMove> trayMoves_;
    bool trayWorks_ = true;
    std::vector<SettingsApplet> applets_;
};

TEST_F(ComputerThingTest, SetUpLabelsTheMachine) {
    const auto thing = SetUpThing();
    EXPECT_EQ(host_.Text(model_["cpu"], PropertyCode::TextOverlay),
              " AMD|>fn:Arial|fs:46|x:108|y:44|fc:0|ft:b|bt:zf|bc:14449443|bd:16777215|sh:1");
    EXPECT_EQ(host_.Text(model_["mhz"], PropertyCode::TextOverlay),
              " 2400 MHz|>fn:Arial|fs:21|x:90|y:21|fc:65280|bc:3618615|bd:0|bt:z");
    EXPECT_EQ(host_.Text(model_["disk"], PropertyCode::TextOverlay),
              "     cd-rom     |>x:90|y:48|fn:Arial|fa:c|fs:34");
    EXPECT_EQ(host_.Text(model_["rkeyb"], PropertyCode::HintText),
              "Double click to  Keyboard properties");
    EXPECT_EQ(host_.Text(model_["cdface"], PropertyCode::HintText), " Click to CD-ROM open/close");
    EXPECT_EQ(host_.Number(model_["power"], PropertyCode::ButtonPart), 1.0F);
    // Asks whether the number was set at all, since Number gives 0 both for a part set to 0 and
    // for one never touched.
    EXPECT_FALSE(host_.Numbers.contains({model_["pkeyb"], PropertyCode::ButtonPart}));
    EXPECT_EQ(host_.Number(model_["padmv"], PropertyCode::Visible), 0.0F);
    EXPECT_EQ(host_.Count(Paint("kbox", "kboxr.dat")), 1);
    EXPECT_EQ(host_.Count(Paint("rkeyb", "keybr.dat")), 1);
    // The two parts "kdin1" and "kdin2" share one script, so a change to kdinr.dat shows on both.
    EXPECT_EQ(host_.Count(Paint("kdin1", "kdinr.dat")), 1);
    EXPECT_EQ(host_.Count(Paint("kdin2", "kdinr.dat")), 1);
    EXPECT_EQ(host_.Text(model_["disp"], PropertyCode::TextOverlay),
              " |>x:50|y:100|fn:Arial|fs:40|ft:b|bt:z|bc:16626589|bd:9257769");
    // Without the shipped panel scripts the drive face keeps the model's texture.
    EXPECT_EQ(host_.Count("script"), 0);
}

TEST_F(ComputerThingTest, DriveFaceIsDrawnWhereThePanelScriptsAreShipped) {
    // The file must exist before set-up, which is when the face is drawn. An empty keybr.dat will
    // do, as its presence alone stands for the panel scripts having been shipped.
    ASSERT_TRUE(QFile(folder_.filePath("keybr.dat")).open(QIODevice::WriteOnly));
    const auto thing = SetUpThing();
    // The host joins the script's lines with ";", so each piece between semicolons is one line
    // handed over by the thing.
    EXPECT_EQ(host_.Count("script " + std::to_string(model_["cdface"]) +
                          " size:210,50;rect:0,0,210,50;rect:171,36,198,44;fcircle:25,41,5;"),
              1);
}

TEST_F(ComputerThingTest, DoorMovesTheTrayAndTheDrawer) {
    // The drawer moves relative to where the model has it: from 0.5 it goes out by 2 to 2.5, and
    // closing must bring it back to exactly 0.5.
    host_.Numbers[{model_["dpad"], PropertyCode::PositionX}] = 0.5F;
    const auto thing = SetUpThing();
    thing->PartPressed(link_, model_["door"]);
    EXPECT_TRUE(thing->TrayOpen());
    EXPECT_FLOAT_EQ(host_.Number(model_["dpad"], PropertyCode::PositionX), 2.5F);
    // "door" and "cdface" work the same tray, so what one opens the other closes.
    thing->PartPressed(link_, model_["cdface"]);
    EXPECT_FALSE(thing->TrayOpen());
    EXPECT_FLOAT_EQ(host_.Number(model_["dpad"], PropertyCode::PositionX), 0.5F);
    EXPECT_EQ(trayMoves_, (std::vector<CdTrayMove>{CdTrayMove::Open, CdTrayMove::Close}));
}

TEST_F(ComputerThingTest, TrayThatDoesNotMoveLeavesTheDrawer) {
    trayWorks_ = false;
    const auto thing = SetUpThing();
    // Set-up writes to the log as well; clearing it makes any later request stand out.
    host_.Log.clear();
    thing->PartPressed(link_, model_["door"]);
    thing->PartPressed(link_, model_["door"]);
    EXPECT_FALSE(thing->TrayOpen());
    EXPECT_TRUE(host_.Log.empty());
    // Both tries asked to open: a failed move leaves the tray as it was.
    EXPECT_EQ(trayMoves_, (std::vector<CdTrayMove>{CdTrayMove::Open, CdTrayMove::Open}));
}

// Comparing the whole log shows that the press makes one request and that pressing the box adds
// none.
TEST_F(ComputerThingTest, PowerButtonAsksTheHostForTheShutDownPrompt) {
    const auto thing = SetUpThing();
    host_.Log.clear();
    thing->PartPressed(link_, model_["power"]);
    thing->PartPressed(link_, model_["box"]);
    EXPECT_EQ(host_.Log, std::vector<std::string>{"shutdown"});
    EXPECT_TRUE(trayMoves_.empty());
}

TEST_F(ComputerThingTest, DoubleClicksOpenSettingsPages) {
    const struct {
        const char* part;
        std::vector<SettingsApplet> applets;
    } cases[] = {
        {"disp", {SettingsApplet::Display}},
        {"mouse", {SettingsApplet::Mouse}},
        {"keyb", {SettingsApplet::Keyboard}},
        {"rkeyb", {SettingsApplet::Keyboard}},
        {"pkeyb", {}},
        {"box", {}},
    };
    const auto thing = SetUpThing();
    for (const auto& c : cases) {
        // The recorder is shared by all cases, so it is emptied to keep one part's page out of the
        // next part's result.
        applets_.clear();
        thing->PartDoubleClicked(link_, model_[c.part]);
        EXPECT_EQ(applets_, c.applets) << c.part;
    }
}

// The third case matters because a name can resolve to a path whose file is gone; that counts as
// no picture, just like an empty answer.
TEST_F(ComputerThingTest, ScreenCheckTakesASnapshotOnceWhenThereIsNoPicture) {
    const std::string picture = folder_.filePath("screen.bmp").toStdString();
    ASSERT_TRUE(QFile(QString::fromStdString(picture)).open(QIODevice::WriteOnly));
    const struct {
        const char* name;
        // Points into the string "picture" above, which must stay alive and unchanged while the
        // cases run.
        const char* resolvesTo;
        int snapshots;
    } cases[] = {
        {"PictureFileExists", picture.c_str(), 0},
        {"NameResolvesToNothing", "", 1},
        {"NameResolvesToAMissingFile", "/nowhere/screen.bmp", 1},
    };
    for (const auto& c : cases) {
        host_.Pictures = {{"Randomize", c.resolvesTo}};
        // Cleared before set-up and not after, so the single resolve counted at the end covers
        // set-up and all four ticks.
        host_.Log.clear();
        // The check is done once per thing, so every case needs a new one.
        const auto thing = SetUpThing();
        const std::string snapshot = "set " + std::to_string(model_["disp"]) + " 1028 ";
        thing->Tick(link_, 1000);
        thing->Tick(link_, 2000);
        EXPECT_EQ(host_.Count(snapshot), 0) << c.name << ": too early";
        // The limit is exclusive: the tick at 2000 still does nothing and 2001 is the first to
        // act. The tick at 3001 then shows that no second snapshot follows.
        thing->Tick(link_, 2001);
        thing->Tick(link_, 3001);
        EXPECT_EQ(host_.Count(snapshot), c.snapshots) << c.name;
        EXPECT_EQ(host_.Count("resolve 'Randomize'"), 1) << c.name << ": checked once";
    }
}

}  // namespace
}  // namespace tesmo::runner
