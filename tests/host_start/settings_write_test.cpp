// Writing "Tesmo.ini": the fixed order and formats, the round trip through
// reading, and what a failed write leaves behind.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "host/start/settings_file.h"
#include "tests/host_start/temp_folder.h"

namespace tesmo {
namespace {

// Renders a Settings and a SettingsCloseState to ini text, directly with SettingsFileText or on
// disk through WriteSettings, and compares the result with literal bytes or reads it back with
// ReadSettings. Each WriteSettings call is handed a Recorder in place of the message box, so a
// failure arrives as a ShownMessage in the test's own vector. Failures are brought about by a
// replacement write function that runs out of space and by a folder that does not exist.
struct ShownMessage {
    std::string text;
    std::string caption;
    platform::MessageBoxButtons buttons;
};

// The handler keeps a reference to shown, so the vector must outlive it. It answers Cancel at once
// and drops the icon, which no test looks at.
platform::MessageBoxHandler Recorder(std::vector<ShownMessage>& shown) {
    return [&shown](const std::string& text, const std::string& caption,
                    platform::MessageBoxButtons buttons, platform::MessageBoxIcon) {
        shown.push_back({text, caption, buttons});
        return platform::MessageBoxAnswer::Cancel;
    };
}

// The values are picked by how they print: 80.0626 rounds to 80.063, -20.123456 to -20.12346, and
// -0.000001 rounds to zero and must lose its minus sign. Two fullScreen entries stand for two
// windows.
SettingsCloseState TwoWindowState() {
    SettingsCloseState state;
    state.window1Frame = {-5, 20, 640, 480};
    state.fullScreen = {false, true};
    state.focalLength = 80.0626;
    state.cameraPosition = {15, -20.123456, -0.000001};
    state.cameraTarget = {0, 0.5, 1e6};
    return state;
}

// Keys that the test leaves unset, such as DEMOHINT, show their defaults, and the empty DataDir
// still gets its line with nothing after the equals sign.
TEST(SettingsWrite, WritesEveryKeyInOrderWithCrLf) {
    Settings settings;
    settings.PictureDir = "/p/";
    settings.DataDir = "";
    settings.SkinName = "blue";
    settings.BackgroundColour = -1;
    settings.HideObjectsBar = true;
    settings.BackgroundShape = 2;
    settings.BackgroundTexture = "sky.jpg";
    settings.DemoChangesObjects = false;
    settings.DemoTimePerObject = 30000;
    std::string expected;
    for (int n = 1; n <= 10; ++n) {
        expected += "COORD" + std::to_string(n) + "=-5,20,640,480\r\n";
    }
    expected +=
        "FSCR1=0\r\nFSCR2=1\r\n"
        "DIRPIC=/p/\r\nDIRDAT=\r\n"
        "FOCLEN=80.063\r\n"
        "CAMPOS=15.00000,-20.12346,0.00000\r\n"
        "CAMTARPOS=0.00000,0.50000,1000000.00000\r\n"
        "SKINID=blue\r\nBKCLR=-1\r\n"
        "HIDEPANEL1=0\r\nHIDEPANEL2=1\r\nHIDEPANEL3=0\r\n"
        "BACKOBSHP=2\r\nBACKOBTXT=sky.jpg\r\n"
        "DEMOCHOB=0\r\nDEMOTMOB=30000\r\nDEMOHINT=1\r\n";
    EXPECT_EQ(SettingsFileText(settings, TwoWindowState()), expected);
}

TEST(SettingsWrite, OneFullScreenLinePerExistingWindow) {
    SettingsCloseState state;
    state.fullScreen = {true};
    const std::string text = SettingsFileText(Settings{}, state);
    // The leading line end pins the key to the start of a line.
    EXPECT_NE(text.find("\r\nFSCR1=1\r\n"), std::string::npos);
    EXPECT_EQ(text.find("FSCR2"), std::string::npos);
}

TEST(SettingsWrite, RoundTripMovesDirPicturesToDirPic) {
    testing::TempFolder folder;
    const std::string path =
        folder.Write("Tesmo.ini", "DIRPICTURES=/pics/\r\nUNKNOWN=1\r\nCOORD3=1,2,3,4\r\n");
    // The same Settings goes from the read into the write, so what the old file held can only
    // survive through its fields. COORD3=1,2,3,4 is therefore replaced by the frame in
    // TwoWindowState.
    Settings settings;
    ASSERT_EQ(ReadSettings(settings, path, 800, 600), SettingsReadResult::Read);
    std::vector<ShownMessage> shown;
    ASSERT_TRUE(WriteSettings(settings, TwoWindowState(), path, Recorder(shown)));
    EXPECT_TRUE(shown.empty());

    const std::string written = testing::TempFolder::Read(path);
    EXPECT_NE(written.find("\r\nDIRPIC=/pics/\r\n"), std::string::npos);
    EXPECT_EQ(written.find("DIRPICTURES"), std::string::npos);
    EXPECT_EQ(written.find("UNKNOWN"), std::string::npos);

    // The left edge goes out as -5 and is expected back as 5, so the trip through the file does
    // not keep a negative edge.
    Settings again;
    ASSERT_EQ(ReadSettings(again, path, 800, 600), SettingsReadResult::Read);
    EXPECT_EQ(again.PictureDir, "/pics/");
    // Every COORD line carries window 1's frame, COORD10 included.
    EXPECT_EQ(again.WindowRects[1], (WindowFrame{5, 20, 640, 480}));
    EXPECT_EQ(again.WindowRects[3], (WindowFrame{5, 20, 640, 480}));
    EXPECT_EQ(again.FullScreenAtStart[2], 1);
    EXPECT_EQ(again.SkinName, settings.SkinName);
    EXPECT_EQ(again.BackgroundColour, settings.BackgroundColour);
    EXPECT_EQ(again.DemoTimePerObject, settings.DemoTimePerObject);
}

TEST(SettingsWrite, InterruptedWriteKeepsOldFileAndLeavesNoTemporary) {
    testing::TempFolder folder;
    const std::string old = "SKINID=old\r\nBKCLR=255\r\n";
    const std::string path = folder.Write("Tesmo.ini", old);
    // The disk fills up after the first few bytes have gone out.
    int calls = 0;
    platform::WriteBytesFunction failing = [&calls](int fd, const char* data,
                                                    std::size_t size) -> ssize_t {
        // The first call passes on at most 7 bytes, a legal short write that makes the caller come
        // back for the rest and meet ENOSPC. The counter lives in the test, so copies of the
        // function share it.
        if (calls++ == 0) {
            return ::write(fd, data, std::min<std::size_t>(size, 7));
        }
        errno = ENOSPC;
        return -1;
    };
    std::vector<ShownMessage> shown;
    EXPECT_FALSE(WriteSettings(Settings{}, TwoWindowState(), path, Recorder(shown), failing));

    EXPECT_EQ(testing::TempFolder::Read(path), old);
    // One entry is the ini file itself; a leftover temporary would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Problem writing to Tesmo.ini");
    EXPECT_EQ(shown[0].caption, "Problem writing to Tesmo.ini");
    EXPECT_EQ(shown[0].buttons, platform::MessageBoxButtons::OkCancel);
}

TEST(SettingsWrite, FileThatCannotBeCreatedIsReported) {
    testing::TempFolder folder;
    std::vector<ShownMessage> shown;
    // Path() already ends in a slash, and the folder "gone" below it is never made, so there is
    // nowhere to create a file.
    EXPECT_FALSE(WriteSettings(Settings{}, TwoWindowState(), folder.Path() + "gone/Tesmo.ini",
                               Recorder(shown)));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Problem writing to Tesmo.ini");
}

TEST(SettingsWrite, ReplacedFileKeepsItsPermissions) {
    testing::TempFolder folder;
    const std::string path = folder.Write("Tesmo.ini", "BKCLR=1\r\n");
    // 0640 differs from the 0600 of a mkstemp file and from the usual 0644, so it shows that the
    // mode is carried over.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    std::vector<ShownMessage> shown;
    ASSERT_TRUE(WriteSettings(Settings{}, TwoWindowState(), path, Recorder(shown)));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    // The default colour proves that the content was replaced; an untouched file would pass the
    // permission check as well.
    EXPECT_NE(testing::TempFolder::Read(path).find("BKCLR=15502112\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tesmo
