// The install record, the fresh-install marker and the start defaults.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "host/start/install_record.h"
#include "host/start/program_dir.h"
#include "host/start/settings.h"
#include "platform/process.h"
#include "tests/host_start/fake_registry.h"
#include "tests/host_start/temp_folder.h"

namespace tesmo {
namespace {

using testing::FakeRegistry;

// What the registry holds before the check. The middle states differ in how the path value falls
// short: absent beside another value, empty, or not a text.
enum class KeyState { Missing, NoValue, EmptyValue, NotText, Recorded, Unopenable };

// Builds the registry through Set, which writes to the map without opening a key, so the
// Unopenable state can hold a recorded path and still refuse each open.
FakeRegistry RegistryIn(KeyState state) {
    FakeRegistry r;
    switch (state) {
        case KeyState::Missing:
            break;
        case KeyState::NoValue:
            r.Set(kRegistryKeyPath, "CALC-T1", "name:Calc");
            break;
        case KeyState::EmptyValue:
            r.Set(kRegistryKeyPath, "%PATH%", "");
            break;
        case KeyState::NotText:
            r.Set(kRegistryKeyPath, "%PATH%", std::nullopt);
            break;
        case KeyState::Recorded:
            r.Set(kRegistryKeyPath, "%PATH%", "/old/place/");
            break;
        case KeyState::Unopenable:
            r.Set(kRegistryKeyPath, "%PATH%", "/old/place/");
            r.refuseOpen = true;
            break;
    }
    return r;
}

struct InstallCase {
    const char* name;
    KeyState key;
    // Whether "code.dat" is put in the folder before the check.
    bool marker;
    bool firstStart;
    bool freshInstall;
    // The "%PATH%" text afterwards; nullopt when the key is not to exist.
    std::optional<std::string> pathAfter;
};

// The two flags are independent: a recorded path with a marker gives FirstStart false and
// FreshInstall true, and the record is still overwritten. In the unopenable case the old path must
// survive, as nothing could be written.
const InstallCase kInstallCases[] = {
    {"MissingKeyIsFirstStartAndRecords", KeyState::Missing, false, true, false, "/prog/"},
    {"KeyWithoutPathIsFirstStart", KeyState::NoValue, false, true, false, "/prog/"},
    {"EmptyPathIsFirstStart", KeyState::EmptyValue, false, true, false, "/prog/"},
    {"NonTextPathIsFirstStart", KeyState::NotText, false, true, false, "/prog/"},
    {"RecordedPathIsLeftAlone", KeyState::Recorded, false, false, false, "/old/place/"},
    {"MarkerRecordsEvenWhenRecorded", KeyState::Recorded, true, false, true, "/prog/"},
    {"UnopenableKeyIsFirstStartAndWritesNothing", KeyState::Unopenable, false, true, false,
     "/old/place/"},
};

class InstallCheck : public ::testing::TestWithParam<InstallCase> {};

TEST_P(InstallCheck, SetsFlagsAndRecord) {
    const InstallCase& c = GetParam();
    testing::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    if (c.marker) {
        folder.Write("code.dat", "x");
    }
    // Built anew for each case, so a record written by one case cannot reach the next.
    FakeRegistry registry = RegistryIn(c.key);
    // The record names the program folder; the marker is looked for in the test's folder.
    const StartFlags flags = CheckInstall(registry, folder.Path());
    EXPECT_EQ(flags.FirstStart, c.firstStart);
    EXPECT_EQ(flags.FreshInstall, c.freshInstall);
    // Holds for each case: without a marker the file was not there, and with one the check must
    // have removed it, or the next start would count as a fresh install again.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "code.dat"));

    // Lets the unopenable case be read back; the refusal was needed only during the check.
    registry.refuseOpen = false;
    // Opened without create, so a key the check failed to make shows as null and is not made by
    // the test itself.
    std::unique_ptr<RegistryKeyView> key = registry.OpenKey(kRegistryKeyPath, false);
    ASSERT_TRUE(key);
    const std::optional<std::string> path = key->ReadString("%PATH%");
    ASSERT_TRUE(path);
    // The table writes "/prog/" for the folder handed to the check, whose path is known only at
    // run time; "/old/place/" is compared as it is.
    const std::string expected = *c.pathAfter == "/prog/" ? folder.Path() : *c.pathAfter;
    EXPECT_EQ(*path, expected);
}

INSTANTIATE_TEST_SUITE_P(Starts, InstallCheck, ::testing::ValuesIn(kInstallCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstallRecord, RecordOnlyCreatesKeyWhenWriting) {
    FakeRegistry registry;
    // An absent key counts as a missing path, and the query has to find that out without leaving
    // an empty key behind.
    EXPECT_TRUE(InstallPathMissing(registry));
    EXPECT_TRUE(registry.keys.empty()) << "checking the record must not create the key";
    EXPECT_TRUE(RecordInstallPath(registry, "/prog/"));
    EXPECT_FALSE(InstallPathMissing(registry));
}

TEST(ProgramFolder, FolderOfPath) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/usr/lib/tesmo/tesmo", "/usr/lib/tesmo/"},
        {"/tesmo", "/"},
        {"tesmo", "./"},
        {"/a b/c/tesmo", "/a b/c/"},
    };
    // A bare name such as "tesmo" has no slash to cut at and gives "./", while "/tesmo" keeps the
    // root's slash.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::FolderOfPath(c.path), c.folder) << c.path;
    }
}

TEST(ProgramFolder, RunningExecutableFolderEndsInSlashAndHoldsIt) {
    const std::string dir = ProgramDir();
    ASSERT_TRUE(dir.ends_with('/'));
    // Ties the test to the name of its own executable: renaming the test program breaks this line.
    EXPECT_TRUE(std::filesystem::exists(dir + "host_start_test"));
    // Replaces the folder reported from here on, so the checks on the real one must come first.
    // The missing end slash is added.
    SetProgramDir("/x/y");
    EXPECT_EQ(ProgramDir(), "/x/y/");
}

TEST(StartDefaults, FoldersAndBarsBeforeReading) {
    Settings s;
    // Raised first, so the check below proves that the defaults clear them and not merely that
    // they started out false.
    s.HideCaption = s.HideObjectsBar = s.HideScrollBars = s.AllPanelsHidden = true;
    SetStartDefaults(s, "/prog/");
    EXPECT_EQ(s.AddFileDir, "/prog/");
    EXPECT_EQ(s.PicturesDir, "/prog/");
    EXPECT_EQ(s.ModelDir, "/prog/");
    EXPECT_EQ(s.DiskDir, "/prog/Disks/");
    // PictureDir stays empty, unlike PicturesDir, which gets the program folder.
    EXPECT_EQ(s.PictureDir, "");
    EXPECT_FALSE(s.HideCaption || s.HideObjectsBar || s.HideScrollBars || s.AllPanelsHidden);
    EXPECT_EQ(SkinDirFor("/prog/", s.SkinName), "/prog/skins/default/");
}

}  // namespace
}  // namespace tesmo
