// The install record, catalogue, message box and program start over the real
// platform layer: the registry file under a private XDG_CONFIG_HOME, the
// platform's message-box seam, and a real program started in its folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/registry/platform_registry.h"
#include "host/scene/catalogue/catalogue_start.h"
#include "host/start/install_record.h"
#include "host/start/settings_file.h"
#include "platform/command_line.h"
#include "platform/message_box.h"
#include "platform/registry.h"
#include "tests/host_start/temp_folder.h"

namespace tesmo {
namespace {

// Points the registry at a fresh folder for one test and restores it after.
class PrivateConfig : public ::testing::Test {
protected:
    // The variable must be set before the test opens a registry key, or the test would work on the
    // user's own registry file.
    void SetUp() override {
        ASSERT_FALSE(config_.Path().empty());
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            saved_ = old;
        }
        ::setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
    }
    void TearDown() override {
        // An empty text means the variable was unset or empty before; the XDG rules treat both
        // alike, so unsetting it fits either.
        if (saved_.empty()) {
            ::unsetenv("XDG_CONFIG_HOME");
        } else {
            ::setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
        }
        // Drops the handler a test has set. It may refer to locals of the test body, which are
        // gone by now.
        platform::SetMessageBoxHandler({});
    }
    testing::TempFolder config_;
    std::string saved_;
};

TEST_F(PrivateConfig, InstallRecordAndCatalogueThroughRegistryFile) {
    PlatformRegistryStore store;
    EXPECT_TRUE(InstallPathMissing(store));
    const StartFlags flags = CheckInstall(store, "/opt/tesmo/");
    EXPECT_TRUE(flags.FirstStart);
    EXPECT_FALSE(InstallPathMissing(store));
    // The first check wrote the path, so the same call now finds it and no longer reports a first
    // start.
    EXPECT_FALSE(CheckInstall(store, "/opt/tesmo/").FirstStart);

    // Opens the key past the store adapter, to show that both reach the same registry. No create
    // is needed, as the check above made the key.
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(kRegistryKeyPath, false);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString("%PATH%"), "/opt/tesmo/");
    ASSERT_TRUE(key->WriteString("CALC-T1", "name:Calculator|id:CALC-T1|run:tesob|dir:"));
    ASSERT_TRUE(key->WriteString("OLD", "; name:Old|id:OLD"));
    ASSERT_TRUE(key->WriteString("CLOCK-T1", "name:Clock|id:CLOCK-T1|run:tesob|dir:/c"));

    Catalogue catalogue;
    ASSERT_TRUE(ReadCatalogue(store, catalogue));
    // The key holds four values by now. "%PATH%" and the entry that begins with a semicolon are
    // not counted, which leaves CALC-T1 and CLOCK-T1.
    ASSERT_EQ(catalogue.CatalogueCount(), 2);
    EXPECT_NE(catalogue.FindById("CALC-T1"), 0);
    // The entry says "/c"; reading it adds the end slash.
    EXPECT_EQ(catalogue.EntryAt(catalogue.FindById("CLOCK-T1"))->Dir, "/c/");
}

TEST_F(PrivateConfig, FailuresGoThroughPlatformMessageBoxByDefault) {
    std::vector<std::string> shown;
    platform::SetMessageBoxHandler([&shown](const std::string& text, const std::string& caption,
                                            platform::MessageBoxButtons buttons,
                                            platform::MessageBoxIcon icon) {
        // Joins the four arguments into one text, so a single comparison below checks wording,
        // caption, buttons, icon and the order of the boxes.
        shown.push_back(text + "|" + caption + "|" + std::to_string(static_cast<int>(buttons)) +
                        "|" + std::to_string(static_cast<int>(icon)));
        return platform::MessageBoxAnswer::Ok;
    });
    // The folder "no" does not exist in the fresh folder, so the file cannot be created there.
    EXPECT_FALSE(WriteSettings(Settings{}, SettingsCloseState{}, config_.Path() + "no/Tesmo.ini"));

    Catalogue catalogue;
    catalogue.Add(ParseCatalogueEntry("n|r|id:X|run:tesob"));
    CatalogueStarter starter;
    // The entry names no folder of its own, so its program is looked for here, as the path in the
    // expected message shows.
    starter.programDir = config_.Path();
    // Kept and put back after the start, so that later tests run in the same working folder
    // whatever the start does to it.
    const std::filesystem::path before = std::filesystem::current_path();
    EXPECT_EQ(StartCatalogueEntry(catalogue, "X", starter).outcome,
              CatalogueStartOutcome::ProgramMissing);
    std::filesystem::current_path(before);

    // Turns an enum value into its number just as the handler does, so the expected texts match
    // without writing the numbers out.
    const auto code = [](auto e) { return std::to_string(static_cast<int>(e)); };
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Problem writing to Tesmo.ini|Problem writing to Tesmo.ini|" +
                             code(platform::MessageBoxButtons::OkCancel) + "|" +
                             code(platform::MessageBoxIcon::None),
                         "File not found " + config_.Path() + "tesob|Error|" +
                             code(platform::MessageBoxButtons::Ok) + "|" +
                             code(platform::MessageBoxIcon::Error)}));
}

TEST_F(PrivateConfig, EntryProgramStartsInItsFolderWithItsParameter) {
    // The folder has a blank in its name, so the program path must be quoted.
    const std::string folder = config_.Path() + "my things/";
    std::filesystem::create_directory(folder);
    const std::string program = folder + "tesob";
    {
        // The script writes to "ran.tmp" and renames it at the end, so "ran.txt" appears only when
        // both lines are in it. The stream is a temporary and closes with this statement; a
        // program file still open for writing can fail to start.
        std::ofstream(program) << "#!/bin/sh\npwd > ran.tmp\necho \"$1\" >> ran.tmp\n"
                                  "mv ran.tmp ran.txt\n";
    }
    // A file made by a stream has no execute permission, so it is added before the start.
    std::filesystem::permissions(program, std::filesystem::perms(0755));
    Catalogue catalogue;
    catalogue.Add(ParseCatalogueEntry("n|r|id:X|run:tesob|clpar:calcT1.gkv|dir:" + folder));
    CatalogueStarter starter;
    // Tells the starter that the program has done its work; the checks below read "ran.txt" and
    // need it finished.
    starter.startedThingReady = [&folder] { return std::filesystem::exists(folder + "ran.txt"); };
    const std::filesystem::path before = std::filesystem::current_path();
    const CatalogueStart start = StartCatalogueEntry(catalogue, "X", starter);
    std::filesystem::current_path(before);
    ASSERT_EQ(start.outcome, CatalogueStartOutcome::Started);
    // Only the path is quoted; the parameter from "clpar" follows it after one blank.
    EXPECT_EQ(start.commandLine, "\"" + program + "\" calcT1.gkv");
    ASSERT_TRUE(std::filesystem::exists(folder + "ran.txt"));
    const std::string ran = testing::TempFolder::Read(folder + "ran.txt");
    // The shell's pwd prints no end slash, so the folder's last character is cut off. The second
    // line is the parameter as the program received it.
    EXPECT_EQ(ran, folder.substr(0, folder.size() - 1) + "\ncalcT1.gkv\n");
}

TEST(ProgramPathQuoting, SplitsBackIntoThePath) {
    // Covers blanks, a tab and backslashes. The fourth path ends in a backslash, which would stand
    // right before a closing quote, and the added "m.gkv" shows that the path ends where it
    // should.
    for (const std::string path : {"/a/b", "/a b/c", "/a\tb/c", "/a\\b c/d\\", "/x y/z\\ w"}) {
        const std::vector<std::string> args =
            platform::SplitCommandLine(QuoteProgramPath(path) + " m.gkv");
        EXPECT_EQ(args, (std::vector<std::string>{path, "m.gkv"})) << path;
    }
}

}  // namespace
}  // namespace tesmo
