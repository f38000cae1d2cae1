// Reading "Tesmo.ini": how keys, values and numbers are taken from each line.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/start/settings_file.h"
#include "tests/host_start/temp_folder.h"

namespace tesmo {
namespace {

constexpr int kScreenWidth = 1025;
constexpr int kScreenHeight = 769;
// 300 by 300 centred on the screen above (halves rounded toward zero).
constexpr WindowFrame kCentred{362, 234, 300, 300};

// One file text and what must hold after reading it into fresh Settings, so a field the file does
// not set shows its default.
struct ReadCase {
    const char* name;
    const char* file;
    std::function<void(const Settings&)> check;
};

const ReadCase kReadCases[] = {
    {"NegativeCoordReadsAsAbsoluteValue", "COORD1=-20,10,400,300\r\n",
     [](const Settings& s) {
         // The minus sign is passed over and only the digits count, so -20 gives 20.
         EXPECT_EQ(s.WindowRects[1], (WindowFrame{20, 10, 400, 300}));
     }},
    {"CoordWithThreeNumbersIsIgnored", "COORD1=5,6,7\r\n",
     [](const Settings& s) { EXPECT_EQ(s.WindowRects[1], kCentred); }},
    {"CoordNumberTooLargeForIntegerIsIgnored", "COORD1=1,2,3,99999999999\r\n",
     [](const Settings& s) { EXPECT_EQ(s.WindowRects[1], kCentred); }},
    {"CoordTenIsReadIntoWindowOne", "COORD10=1,2,3,4\r\n",
     [](const Settings& s) {
         // Only the first digit after the key names the window: "COORD10" goes to window 1. The 0
         // is dropped and not taken as the first number, or left would be 0.
         EXPECT_EQ(s.WindowRects[1], (WindowFrame{1, 2, 3, 4}));
         EXPECT_EQ(s.WindowRects[10], kCentred);
     }},
    {"CoordWithoutWindowDigitOrWithZeroChangesNothing", "COORD=1,2,3,4\r\nCOORD0=1,2,3,4\r\n",
     [](const Settings& s) {
         for (const WindowFrame& f : s.WindowRects) {
             EXPECT_EQ(f, kCentred);
         }
     }},
    {"CoordNineSetsOnlyWindowNine", "COORD9=7 8 9 10\r\n",
     [](const Settings& s) {
         // Blanks part the four numbers as well as commas do.
         EXPECT_EQ(s.WindowRects[9], (WindowFrame{7, 8, 9, 10}));
         EXPECT_EQ(s.WindowRects[8], kCentred);
     }},
    {"KeysAreCaseSensitive", "bkclr=255\r\nSkinId=blue\r\n",
     [](const Settings& s) {
         // 15502112 is the colour Settings starts with, so seeing it here means that no line has
         // set it. Other cases below use it the same way.
         EXPECT_EQ(s.BackgroundColour, 15502112);
         EXPECT_EQ(s.SkinName, "default");
     }},
    {"BlanksAroundKeyAndEqualsAreSkipped", "   BKCLR  =  255\r\n",
     [](const Settings& s) { EXPECT_EQ(s.BackgroundColour, 255); }},
    {"FlagsRoundHalvesToEven",
     "HIDEPANEL1=0.4\r\nHIDEPANEL2=0.6\r\nHIDEPANEL3=0.5\r\nDEMOCHOB=1.5\r\nDEMOHINT=-0.6\r\n",
     [](const Settings& s) {
         // Values are rounded first and then tested against zero: 0.4 and 0.5 become 0, 0.6
         // becomes 1, 1.5 becomes 2 and -0.6 becomes -1, which also counts as set.
         EXPECT_FALSE(s.HideCaption);
         EXPECT_TRUE(s.HideObjectsBar);
         EXPECT_FALSE(s.HideScrollBars);
         EXPECT_TRUE(s.DemoChangesObjects);
         EXPECT_TRUE(s.DemoHints);
     }},
    {"DirPicturesAlsoSetsPictureDir", "DIRPICTURES=/home/u/pics/\r\n",
     [](const Settings& s) {
         EXPECT_EQ(s.PicturesDir, "/home/u/pics/");
         EXPECT_EQ(s.PictureDir, "/home/u/pics/");
     }},
    {"TextValueKeepsTrailingBlanksAndLaterEquals", "SKINID=blue  \r\nBACKOBTXT=a=b.jpg\r\n",
     [](const Settings& s) {
         // The value runs from the first equals sign to the line end, so the two blanks stay part
         // of the name and a second equals sign is plain text.
         EXPECT_EQ(s.SkinName, "blue  ");
         EXPECT_EQ(s.BackgroundTexture, "a=b.jpg");
     }},
    {"FullScreenLinesSetTheirWindow", "FSCR2=1\r\nFSCR1=0\r\nFSCR3=2.5\r\n",
     [](const Settings& s) {
         EXPECT_EQ(s.FullScreenAtStart[1], 0);
         EXPECT_EQ(s.FullScreenAtStart[2], 1);
         // The rounded number is kept, not cut down to a flag: 2.5 lies halfway and goes to the
         // even 2.
         EXPECT_EQ(s.FullScreenAtStart[3], 2);
     }},
    {"NumbersStopAtFirstUnusableCharacter", "BKCLR=1e3\r\nDEMOTMOB=12abc\r\nBACKOBSHP=2,9\r\n",
     [](const Settings& s) {
         // An exponent is part of the number, so "1e3" is 1000. A comma is not a decimal mark, so
         // "2,9" stops at 2.
         EXPECT_EQ(s.BackgroundColour, 1000);
         EXPECT_EQ(s.DemoTimePerObject, 12);
         EXPECT_EQ(s.BackgroundShape, 2);
     }},
    {"ValueWithoutNumberReadsAsZero", "DEMOTMOB=abc\r\nBKCLR=\r\nBACKOBSHP=,5\r\n",
     [](const Settings& s) {
         EXPECT_EQ(s.DemoTimePerObject, 0);
         // An empty value is not the same as a missing line: it overwrites the default colour with
         // 0.
         EXPECT_EQ(s.BackgroundColour, 0);
         EXPECT_EQ(s.BackgroundShape, 0);
     }},
    {"LineWithoutEqualsHasEmptyValue", "BKCLR 255\r\nSKINID\r\n",
     [](const Settings& s) {
         // Without an equals sign the key still matches but its value is empty, so the 255 is not
         // used and the colour becomes 0.
         EXPECT_EQ(s.BackgroundColour, 0);
         EXPECT_EQ(s.SkinName, "");
     }},
    {"SectionsCommentsAndBlankLinesAreIgnored", "[Main]\r\n;BKCLR=1\r\n\r\n  \r\n=5\r\n",
     [](const Settings& s) { EXPECT_EQ(s.BackgroundColour, 15502112); }},
    {"BareLineEndsAndMissingLastLineEndWork", "BKCLR=7\nDEMOTMOB=9",
     [](const Settings& s) {
         // A lone line feed ends a line too, and the last line counts without one.
         EXPECT_EQ(s.BackgroundColour, 7);
         EXPECT_EQ(s.DemoTimePerObject, 9);
     }},
    {"KeywordMatchesByPrefix", "BKCLRX=8\r\nDIRDATA=/d/\r\n",
     [](const Settings& s) {
         // Letters after a known key do not stop the match, so "BKCLRX" sets the colour.
         EXPECT_EQ(s.BackgroundColour, 8);
         EXPECT_EQ(s.DataDir, "/d/");
     }},
    {"LaterLinesWin", "SKINID=a\r\nSKINID=b\r\n",
     [](const Settings& s) { EXPECT_EQ(s.SkinName, "b"); }},
    {"CameraKeysAreNotRead", "FOCLEN=1\r\nCAMPOS=1,2,3\r\n",
     [](const Settings& s) { EXPECT_EQ(s.BackgroundColour, 15502112); }},
};

class SettingsRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsRead, AppliesFile) {
    testing::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.Write("Tesmo.ini", GetParam().file);
    Settings settings;
    // The screen size is passed in because reading also centres the window frames, which the COORD
    // cases rely on for windows left unset.
    EXPECT_EQ(ReadSettings(settings, path, kScreenWidth, kScreenHeight), SettingsReadResult::Read);
    GetParam().check(settings);
}

INSTANTIATE_TEST_SUITE_P(Lines, SettingsRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsReadFile, MissingFileKeepsDefaultsAndCentresFrames) {
    testing::TempFolder folder;
    Settings settings;
    // Name and frame both differ from their defaults beforehand: a missing file must leave the
    // name alone but still centre each frame, even one that was already set.
    settings.SkinName = "kept";
    settings.WindowRects[4] = {1, 1, 1, 1};
    EXPECT_EQ(ReadSettings(settings, folder.Path() + "Tesmo.ini", kScreenWidth, kScreenHeight),
              SettingsReadResult::Missing);
    EXPECT_EQ(settings.SkinName, "kept");
    EXPECT_EQ(settings.WindowRects[4], kCentred);
    EXPECT_EQ(settings.WindowRects[20], kCentred);
}

TEST(SettingsReadFile, FolderInPlaceOfFileIsUnreadable) {
    testing::TempFolder folder;
    const std::string path = folder.Path() + "Tesmo.ini";
    // A folder under the file's name exists but cannot be read as a file, which must be told apart
    // from a missing one.
    std::filesystem::create_directory(path);
    Settings settings;
    EXPECT_EQ(ReadSettings(settings, path, kScreenWidth, kScreenHeight),
              SettingsReadResult::Unreadable);
    EXPECT_EQ(settings.BackgroundColour, 15502112);
}

TEST(SettingsReadFile, StartOrderAppliesDefaultsThenFileThenSkinFolder) {
    testing::TempFolder folder;
    folder.Write("Tesmo.ini", "DIRMODEL=/models/\r\nSKINID=blue\r\nHIDEPANEL2=1\r\n");
    Settings settings;
    // Takes the folder and finds "Tesmo.ini" in it, unlike ReadSettings, which takes the file's
    // path.
    EXPECT_EQ(ReadStartSettings(settings, folder.Path(), kScreenWidth, kScreenHeight),
              SettingsReadResult::Read);
    EXPECT_EQ(settings.ModelDir, "/models/");
    // The file has no line for this folder, so the start default stays, while DIRMODEL above
    // replaced its own.
    EXPECT_EQ(settings.PicturesDir, folder.Path());
    EXPECT_EQ(settings.DiskDir, folder.Path() + "Disks/");
    EXPECT_TRUE(settings.HideObjectsBar);
    // Shows that the skin folder is worked out after the file is read: taken from the defaults
    // alone it would end in "skins/default/".
    EXPECT_EQ(settings.SkinDir, folder.Path() + "skins/blue/");

    Settings fresh;
    // Nothing creates this folder, so there is no file to read, yet the defaults and the skin
    // folder must still be filled in from its path.
    EXPECT_EQ(ReadStartSettings(fresh, folder.Path() + "none/", kScreenWidth, kScreenHeight),
              SettingsReadResult::Missing);
    EXPECT_EQ(fresh.SkinDir, folder.Path() + "none/skins/default/");
}

}  // namespace
}  // namespace tesmo
