// Things' settings: their files, their pages, the values the configuration
// dialog sends back, what applying them sends to the model, and the standard
// entries of the installed-things list.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "recording_host.h"
#include "runner/installed_things.h"
#include "runner/kind_things.h"
#include "runner/settings_files.h"
#include "shared/protocol/settings_page.h"
#include "tests/platform/test_support.h"

namespace tesmo::runner {
namespace {

using test::RecordingHost;

// The file is opened without Qt's text mode, so `\r\n` reaches the comparison unchanged. The open
// is checked with EXPECT because gtest's ASSERT macros return without a value and can't be used in
// a function that returns a string; after a failed open the test is marked failed and goes on with
// empty text.
std::string FileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

// WriteOnly truncates, so a shorter case leaves no tail of the longer one before it. The QFile
// closes when the helper returns, which puts the bytes on disk before the caller reads the path. A
// failed ASSERT leaves only this helper, not the calling test.
void WriteBytes(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A thing of the kind whose model has the parts named in partList.
std::unique_ptr<Thing> ThingWithParts(ThingKind kind, const std::string& partList,
                                      RecordingHost& host) {
    // Parts are numbered from 1 in the order of the list: with "|disk|obod|inlay|" the log shows
    // disk as 1, obod as 2 and inlay as 3. Reordering a list in a test therefore changes the
    // numbers its expected log lines must have.
    auto thing = MakeKindThing(kind, "/opt/t/");
    ThingLink link(host, 1);
    thing->PartListArrived(link, partList);
    // Whatever the thing sent while its parts arrived is dropped here, so callers can compare the
    // log with exactly what their own step causes.
    host.Log.clear();
    return thing;
}

// A page is a title followed by three fields for each setting: name, value and a type number.
// "Calendar Settings|front picture|Randomize|5" is thus one setting, and the clock's page holds
// four. An empty page stands for a thing without settings, here the desktop.
TEST(SettingsPage, DefaultPagesOfEveryKind) {
    const struct {
        ThingKind kind;
        const char* page;
    } cases[] = {
        {ThingKind::Calculator,
         "Calculator Settings|main color|15454652|8|panel picture|Randomize|5|num buttons "
         "color|15454652|8|other buttons color|15454652|8|memory buttons color|15454652|8"},
        {ThingKind::Clock,
         "Clock Settings|Face Picture|Randomize|5|Frame Picture|Randomize|5|Frame "
         "Color|15454652|8|Backgr Color|16765606|8"},
        {ThingKind::Calendar, "Calendar Settings|front picture|Randomize|5"},
        {ThingKind::Computer, "Computer Settings|main color|16765606|8|screen picture|Randomize|5"},
        {ThingKind::Picture,
         "Picture Settings|Select Picture||5|Width|0.00|2|Height|0.00|2|Describe||3|File||4|"
         "Rotate|0.00|2"},
        {ThingKind::Desktop, ""},
    };
    for (const auto& c : cases) {
        const auto thing = MakeKindThing(c.kind, "/opt/t/");
        EXPECT_EQ(thing->SettingsPage(), c.page) << KindWord(c.kind);
        // The std::string makes this a comparison of text; comparing the two `const char*`
        // directly would compare addresses.
        EXPECT_EQ(thing->HasSettings(), std::string(c.page) != "") << KindWord(c.kind);
    }
}

// Values confirmed in the dialog reach the file, and the file read into a
// fresh thing gives the same page again.
TEST(SettingsFile, ConfirmedValuesSurviveTheFile) {
    // The values come in page order, but the file has its own order: the calculator's page starts
    // with the main colour, its file with the picture, so "255|panel.bmp|" becomes "panel.bmp",
    // then "255". The picture's sizes are written with five decimals, 2.5 as "2.50000", and its
    // sixth value has no line.
    const struct {
        ThingKind kind;
        const char* values;
        const char* file;
    } cases[] = {
        {ThingKind::Calculator, "255|panel.bmp|65280|16711680|1|",
         "panel.bmp\r\n255\r\n65280\r\n16711680\r\n1\r\n"},
        {ThingKind::Clock, "face.jpg|frame.bmp|12|34|", "face.jpg\r\nframe.bmp\r\n12\r\n34\r\n"},
        {ThingKind::Calendar, "months.bmp|", "months.bmp\r\n"},
        {ThingKind::Computer, "7|screen.bmp|", "7\r\nscreen.bmp\r\n"},
        {ThingKind::Picture, "sea.jpg|2.5|1.25|The sea|/home/u/sea.txt|3|",
         "sea.jpg\r\n2.50000\r\n1.25000\r\nThe sea\r\n/home/u/sea.txt\r\n"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        RecordingHost host;
        ThingLink link(host, 1);
        const auto edited = MakeKindThing(c.kind, "/opt/t/");
        edited->SettingsApplied(link, protocol::ParseSettingsValues(c.values));
        // Every case writes the same path. The calculator's five lines come before the clock's
        // four, so the exact comparison of bytes also shows that writing replaces the old file
        // whole.
        const std::string path = dir.filePath("settings.ini").toStdString();
        ASSERT_TRUE(WriteSettingsFile(path, edited->SettingsFileLines()));
        EXPECT_EQ(FileBytes(path), c.file) << KindWord(c.kind);

        const auto loaded = MakeKindThing(c.kind, "/opt/t/");
        const auto lines = ReadSettingsFile(path);
        ASSERT_TRUE(lines.has_value());
        loaded->SettingsFileLoaded(link, *lines);
        // Option 5 is the sixth setting, Rotate. It was confirmed as 3, but a thing loaded from
        // the file shows its default 0.00 again, so the two pages can't be compared whole for this
        // kind.
        if (c.kind == ThingKind::Picture) {
            // The spin is never stored.
            EXPECT_EQ(protocol::ParseSettingsPage(loaded->SettingsPage()).options[5].value, "0.00");
        } else {
            EXPECT_EQ(loaded->SettingsPage(), edited->SettingsPage()) << KindWord(c.kind);
        }
    }
}

TEST(SettingsFile, BadLinesKeepTheValuesTheyWouldReplace) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("clock_X.ini").toStdString();
    const struct {
        const char* name;
        const char* file;
        const char* frameColour;
        const char* backgroundColour;
    } cases[] = {
        {"a word for the frame colour", "a.bmp\r\nb.bmp\r\nred\r\n255\r\n", "15454652", "255"},
        {"a number with trailing text", "a.bmp\r\nb.bmp\r\n12px\r\n255\r\n", "15454652", "255"},
        {"a comma for the decimal point", "a.bmp\r\nb.bmp\r\n12,5\r\n255\r\n", "15454652", "255"},
        {"a colour with decimals is rounded", "a.bmp\r\nb.bmp\r\n12.5\r\n13.5\r\n", "12", "14"},
        {"missing lines read as empty", "a.bmp\r\n", "15454652", "16765606"},
        {"line feeds alone end lines too", "a.bmp\nb.bmp\n7\n8\n", "7", "8"},
    };
    for (const auto& c : cases) {
        WriteBytes(path, c.file);
        RecordingHost host;
        // The clock must be new for each case, since a kept value is recognised by its default. A
        // reused clock would still hold 12 and 14 when the file with missing lines is read, and
        // would show those.
        const auto clock = ThingWithParts(ThingKind::Clock, "|disk|obod|", host);
        ThingLink link(host, 1);
        clock->SettingsFileLoaded(link, *ReadSettingsFile(path));
        const auto page = protocol::ParseSettingsPage(clock->SettingsPage());
        EXPECT_EQ(page.options[2].value, c.frameColour) << c.name;
        EXPECT_EQ(page.options[3].value, c.backgroundColour) << c.name;
    }
    // A file that can't be read gives no value at all, so a caller has to test the result before
    // using the lines.
    EXPECT_FALSE(ReadSettingsFile(dir.filePath("missing.ini").toStdString()).has_value());
    EXPECT_FALSE(ReadSettingsFile(dir.path().toStdString()).has_value()) << "a folder";
}

// The file holds the picture, then the main, number, other and memory colours. Three lines already
// change the settings, as the page shows, but send nothing to the model; the fourth line makes the
// same call send them, even with the memory colour still missing.
TEST(SettingsFile, CalculatorAppliesOnlyFromFourLines) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("calc_X.ini").toStdString();
    WriteBytes(path, "keys.bmp\r\n255\r\n65280\r\n");
    RecordingHost host;
    const auto calculator = ThingWithParts(ThingKind::Calculator, "|drag|panel|k1|lid|", host);
    ThingLink link(host, 1);
    calculator->SettingsFileLoaded(link, *ReadSettingsFile(path));
    EXPECT_EQ(calculator->SettingsPage(),
              "Calculator Settings|main color|255|8|panel picture|keys.bmp|5|num buttons "
              "color|65280|8|other buttons color|15454652|8|memory buttons color|15454652|8");
    // The message after `<<` is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(host.Log.empty()) << host.Log.front();

    WriteBytes(path, "keys.bmp\r\n255\r\n65280\r\n1\r\n");
    calculator->SettingsFileLoaded(link, *ReadSettingsFile(path));
    // This has to stop the test when the log is short, because begin() + 5 below would run past
    // its end.
    ASSERT_GE(host.Log.size(), 5U);
    // Body and lid take the colour; the picture goes into the lid's insert
    // alone, which stays shown.
    EXPECT_EQ(std::vector<std::string>(host.Log.begin(), host.Log.begin() + 5),
              (std::vector<std::string>{"set 1 32 255", "set 1 33 255", "set 4 32 255",
                                        "set 4 33 255", "set 2 25 'keys.bmp'"}));
    EXPECT_EQ(std::count(host.Log.begin(), host.Log.end(), "set 2 20 0"), 0)
        << "the insert is never hidden";
    // Matching by prefix catches any picture sent to part 1, whatever its name, the empty one
    // included.
    EXPECT_EQ(std::count_if(host.Log.begin(), host.Log.end(),
                            [](const std::string& line) { return line.starts_with("set 1 25"); }),
              0)
        << "no picture is spread over the body";
    // Part 3 is k1 and 65280 is the file's third line. The call is searched for anywhere in the
    // log, so the order in which keys are coloured stays free.
    EXPECT_NE(std::find(host.Log.begin(), host.Log.end(), "set 3 32 65280"), host.Log.end())
        << "the digit key 1 in the number keys colour";
}

TEST(SettingsApplied, ASingleValueSetsOnlyTheFirstSetting) {
    const struct {
        ThingKind kind;
        const char* firstValueAfter;
    } cases[] = {
        {ThingKind::Clock, "/home/u/face.bmp"},
        {ThingKind::Calendar, "/home/u/face.bmp"},
        {ThingKind::Picture, "/home/u/face.bmp"},
        // The first setting is a colour: a file name there changes nothing.
        {ThingKind::Calculator, "15454652"},
        {ThingKind::Computer, "16765606"},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        ThingLink link(host, 1);
        const auto thing = MakeKindThing(c.kind, "/opt/t/");
        const auto before = protocol::ParseSettingsPage(thing->SettingsPage());
        thing->SettingsApplied(link, protocol::ParseSettingsValues("/home/u/face.bmp"));
        auto after = protocol::ParseSettingsPage(thing->SettingsPage());
        EXPECT_EQ(after.options[0].value, c.firstValueAfter) << KindWord(c.kind);
        // With the first value put back, one comparison covers the rest of the page, so a change
        // to any other setting fails the test.
        after.options[0].value = before.options[0].value;
        EXPECT_EQ(after, before) << KindWord(c.kind) << ": the other settings stay";
    }
}

// The values are picture, width, height, description, file and spin. "wide" is no number, so no
// height (set 1 5) is sent, while the settings around it still are. The spin " 5" counts as a
// number and keeps its space in 'rys: 5'; "fast" sends nothing. The file name "f" causes no call
// in either round.
TEST(SettingsApplied, PictureSpinIsSentAsTypedAndOnlyWhenANumber) {
    RecordingHost host;
    const auto picture = ThingWithParts(ThingKind::Picture, "|drag|", host);
    ThingLink link(host, 1);
    picture->SettingsApplied(link, protocol::ParseSettingsValues("sea.jpg|2|wide|Sea|f| 5|"));
    EXPECT_EQ(host.Log, (std::vector<std::string>{"set 1 25 'sea.jpg'", "set 1 4 2",
                                                  "set 1 21 'Sea'", "set 1 31 'rys: 5'"}));
    // The same picture is used again, and the second round expects the unchanged picture, width
    // and description once more: applying sends them whether or not they changed.
    host.Log.clear();
    picture->SettingsApplied(link, protocol::ParseSettingsValues("sea.jpg|2|3|Sea|f|fast|"));
    EXPECT_EQ(host.Log, (std::vector<std::string>{"set 1 25 'sea.jpg'", "set 1 4 2", "set 1 5 3",
                                                  "set 1 21 'Sea'"}));
}

TEST(SettingsApplied, ClockPaintsItsFaceFromTheRunnerFolder) {
    RecordingHost host;
    const auto clock = ThingWithParts(ThingKind::Clock, "|disk|obod|inlay|", host);
    ThingLink link(host, 1);
    // The expected log fixes the order too: the frame's picture and colour come before the face.
    // The folder in the paint call is the one given to MakeKindThing, and the last value, 34,
    // causes no call of its own here.
    clock->SettingsApplied(link, protocol::ParseSettingsValues("face.bmp|frame.bmp|12|34|"));
    // The fake resolves every picture to nothing, so the script draws its own
    // face. The frame picture lands in the inlay ring, the colour on the frame.
    EXPECT_EQ(host.Log, (std::vector<std::string>{
                            "resolve 'frame.bmp'", "set 3 25 ''", "set 2 32 12", "set 2 33 12",
                            "resolve 'face.bmp'",
                            "paint 1 '/opt/t/clockT1r.dat||ppr1=no;ppr2=yes;ppr3=yes'"}));
}

// One of the two is enough to hold back all four entries. The clock is found under the value name
// "MINE", so what counts is the entry's data, not the name it is stored under.
TEST(InstalledThings, StandardEntriesOnlyWhenCalculatorAndClockAreMissing) {
    const struct {
        const char* name;
        const char* existingName;
        const char* existingData;
        bool written;
    } cases[] = {
        {"an empty list", nullptr, nullptr, true},
        {"an unrelated entry", "OTHER", "name:Other|id:OTHER", true},
        {"the clock alone", "MINE", "name:Clock|id:CLOCK-T1|run:tesob", false},
        {"the calculator alone", "CALC-T1", "id:CALC-T1", false},
    };
    for (const auto& c : cases) {
        // Each case needs its own registry: entries written by an earlier case would make the
        // calculator and clock look installed, and would upset the count of names below.
        const platform::test::ScratchEnvironment scratch;
        if (c.existingName) {
            auto key = platform::RegistryKey::Open(kInstallKeyPath, true);
            ASSERT_TRUE(key && key->WriteString(c.existingName, c.existingData));
        }
        EXPECT_EQ(EnsureInstalledThings("/opt/t/"), c.written) << c.name;
        const auto key = platform::RegistryKey::Open(kInstallKeyPath, false);
        ASSERT_TRUE(key.has_value()) << c.name;
        // The single name left is the entry the case put there itself, so nothing was added beside
        // it.
        if (!c.written) {
            EXPECT_EQ(key->ValueNames().size(), 1U) << c.name;
            continue;
        }
        // The texts are compared exactly, down to the end: the clock and calendar entries close
        // with "|", the calculator and computer entries don't.
        EXPECT_EQ(
            key->ReadString("CALC-T1"),
            "name:Calculator|id:CALC-T1|run:tesob|clpar:calcT1.gkv|pic:calcT1.bmp|dir:/opt/t/");
        EXPECT_EQ(
            key->ReadString("CLOCK-T1"),
            "name:Clock|id:CLOCK-T1|run:tesob|clpar:clockT1.gkv|pic:clockT1.bmp|dir:/opt/t/|");
        EXPECT_EQ(key->ReadString("CALEND-T1"),
                  "name:Calendar|id:CALEND-T1|run:tesob|clpar:calendT1.gkv|pic:calendT1.bmp|dir:/"
                  "opt/t/|");
        EXPECT_EQ(
            key->ReadString("COMPUTER-T1"),
            "name:Computer|id:COMPUTER-T1|run:tesob|clpar:compT1.gkv|pic:compT1.bmp|dir:/opt/t/");
    }
}

// The removed ids stand in one value, separated by "|", under the same key as the entries. With
// both calculator and clock in it, the calendar and computer aren't written either, although the
// user didn't remove those.
TEST(InstalledThings, ThingsTheUserRemovedAreNotWrittenAgain) {
    const struct {
        const char* name;
        const char* removed;
        std::vector<std::string> written;
    } cases[] = {
        // The calculator and clock are missing because the user removed them.
        {"calculator and clock removed", "CALC-T1|CLOCK-T1", {}},
        // They are missing for another reason: the others come back, not the
        // calendar.
        {"calendar removed", "CALEND-T1", {"CALC-T1", "CLOCK-T1", "COMPUTER-T1"}},
    };
    for (const auto& c : cases) {
        const platform::test::ScratchEnvironment scratch;
        {
            // The inner block closes this key before EnsureInstalledThings opens the list for
            // itself.
            auto key = platform::RegistryKey::Open(kInstallKeyPath, true);
            ASSERT_TRUE(key && key->WriteString(kRemovedThingsValue, c.removed));
        }
        EnsureInstalledThings("/opt/t/");
        const auto key = platform::RegistryKey::Open(kInstallKeyPath, false);
        ASSERT_TRUE(key.has_value()) << c.name;
        std::vector<std::string> written = key->ValueNames();
        // The list of removed ids is itself a value of this key, so it must be taken out before
        // the names are compared with the things expected.
        std::erase(written, kRemovedThingsValue);
        EXPECT_EQ(written, c.written) << c.name;
    }
}

}  // namespace
}  // namespace tesmo::runner
