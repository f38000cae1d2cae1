// The wall clock on its model: set-up, the one-second tick at given times,
// when the digital display is repainted, and its look from the settings.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "model_host.h"
#include "runner/things/clock_thing.h"

namespace tesmo::runner {
namespace {

using protocol::PropertyCode;
using test::Model;
using test::ModelHost;

// The thing reads the time through the lambda, so SetTime by itself moves nothing; the hands
// follow at the next Tick. Set-up is left to each test, so that it can prepare the time or
// pictures first.
class ClockThingTest : public ::testing::Test {
protected:
    void SetTime(int hour, int minute, int second) { now_.Time = {hour, minute, second}; }
    void SetUpModel() { thing_.PartListArrived(link_, model_.PartList()); }
    // Counts log lines rather than looking at the stored text, so painting the same text twice
    // still shows. "digit" is the tenth part, which makes the prefix "set 10 26 "; the closing
    // space keeps longer numbers from matching.
    int DisplayPaints() const {
        return host_.Count("set " + std::to_string(model_["digit"]) + " 26 ");
    }

    Model model_{{"disk", "diskzad", "gl_hour", "gl_min", "gl_sec", "r_hour", "r_min", "r_sec",
                  "label", "digit", "obod"}};
    ModelHost host_;
    ThingLink link_{host_, 1};
    LocalTime now_{{2024, 5, 1}, {12, 30, 15}};
    // The folder ends in a slash because script names are appended to it as they are, as in
    // "/opt/t/clockT1r.dat".
    ClockThing thing_{"/opt/t/", [this] { return now_; }};
};

TEST_F(ClockThingTest, SetUpShowsTheTime) {
    SetUpModel();
    EXPECT_FLOAT_EQ(host_.Number(model_["gl_hour"], PropertyCode::PitchAngle), 15.0F);
    EXPECT_FLOAT_EQ(host_.Number(model_["gl_min"], PropertyCode::PitchAngle), 180.0F);
    EXPECT_FLOAT_EQ(host_.Number(model_["gl_sec"], PropertyCode::PitchAngle), 90.0F);
    EXPECT_EQ(host_.Text(model_["disk"], PropertyCode::HintText), "12:30:15");
    EXPECT_EQ(host_.Text(model_["digit"], PropertyCode::TextOverlay),
              " 12:30|>fn:Arial|fs:44|x:115|y:44|fc:0|ft:b|fa:c|bt:zf|bc:15921906|bd:16765606");
    for (const char* bare : {"r_hour", "r_min", "r_sec", "diskzad"}) {
        EXPECT_EQ(host_.Text(model_[bare], PropertyCode::TextOverlay),
                  " |>x:50|y:100|fn:Arial|fs:40|ft:b|bt:z|bc:16777215|bd:12632256")
            << bare;
    }
    // Seven characters are the five of "Tesmo" and the "|>" after it, so the overlay's options are
    // left out of the comparison.
    EXPECT_EQ(host_.Text(model_["label"], PropertyCode::TextOverlay).substr(0, 7), "Tesmo|>");
}

TEST_F(ClockThingTest, TickTurnsTheHandsAndRepaintsTheDisplayOnceAMinute) {
    SetUpModel();
    SetTime(23, 59, 59);
    thing_.Tick(link_, 1000);
    EXPECT_FLOAT_EQ(host_.Number(model_["gl_hour"], PropertyCode::PitchAngle), 359.5F);
    EXPECT_FLOAT_EQ(host_.Number(model_["gl_sec"], PropertyCode::PitchAngle), 354.0F);
    EXPECT_EQ(host_.Text(model_["disk"], PropertyCode::HintText), "23:59:59");
    // One paint from set-up at 12:30 and one for the change to 23:59.
    EXPECT_EQ(DisplayPaints(), 2);
    SetTime(23, 59, 59);
    // The tick's own counter has moved on but the time of day has not, and only the latter decides
    // about a repaint.
    thing_.Tick(link_, 2000);
    EXPECT_EQ(DisplayPaints(), 2);
    SetTime(0, 5, 0);
    thing_.Tick(link_, 3000);
    EXPECT_EQ(DisplayPaints(), 3);
    EXPECT_EQ(host_.Text(model_["digit"], PropertyCode::TextOverlay).substr(0, 7), " 0:05|>");
    EXPECT_FLOAT_EQ(host_.Number(model_["gl_hour"], PropertyCode::PitchAngle), 2.5F);
}

// Edited settings repaint the display at once; a loaded file only makes the
// next tick repaint it.
TEST_F(ClockThingTest, NewBackgroundColourReachesTheDisplay) {
    SetUpModel();
    // The fourth setting is the display's background. The time is still 12:30, so the second paint
    // comes from the settings and not from a new minute.
    thing_.SettingsApplied(link_, {"Randomize", "Randomize", "255", "65280"});
    EXPECT_EQ(DisplayPaints(), 2);
    EXPECT_TRUE(host_.Text(model_["digit"], PropertyCode::TextOverlay).ends_with("|bd:65280"));

    thing_.SettingsFileLoaded(link_, {"Randomize", "Randomize", "255", "128"});
    EXPECT_EQ(DisplayPaints(), 2);
    // The clock still says 12:30, so this tick paints only because loading the file made the
    // display forget its text.
    thing_.Tick(link_, 1000);
    EXPECT_EQ(DisplayPaints(), 3);
    EXPECT_TRUE(host_.Text(model_["digit"], PropertyCode::TextOverlay).ends_with("|bd:128"));
}

// A face picture that resolves to a real file is painted under the script,
// which then leaves its own background out.
TEST_F(ClockThingTest, FacePictureThatExistsTurnsTheScriptBackgroundOff) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string face = folder.filePath("face.bmp").toStdString();
    // Opening for writing creates an empty file, which is enough: its existence is what counts,
    // not its content.
    ASSERT_TRUE(QFile(QString::fromStdString(face)).open(QIODevice::WriteOnly));
    // The settings carry just the short name; the host turns it into the full path that ends up in
    // the paint request.
    host_.Pictures = {{"face.bmp", face}};
    SetUpModel();
    thing_.SettingsApplied(link_, {"face.bmp"});
    EXPECT_EQ(host_.Count("paint " + std::to_string(model_["disk"]) + " '/opt/t/clockT1r.dat|" +
                          face + "|ppr1=no;ppr2=yes;ppr3=no'"),
              1);
}

}  // namespace
}  // namespace tesmo::runner
