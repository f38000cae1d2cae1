// Which layout a program finds itself in, from its own folder alone, and
// where each layout keeps the programs, the shipped data and the user's
// files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/scene/catalogue/catalogue_entry.h"
#include "host/scene/catalogue/entry_files.h"
#include "platform/program_folders.h"

namespace tesmo {
namespace {

using platform::ProgramRole;

// A scratch tree, paths in it relative to its root.
class Tree {
public:
    // The trailing slash lets callers append relative names directly. The path is good only while
    // the Tree lives, because QTemporaryDir removes the folder and its contents on destruction.
    std::string Root() const { return dir_.path().toStdString() + "/"; }
    void Folder(const std::string& path) const {
        QDir().mkpath(QString::fromStdString(Root() + path));
    }
    // Creates an empty file after making its parent folders, so "build/bin/portable" first makes
    // "build/bin". A failed ASSERT_TRUE leaves only this helper, not the calling test.
    void File(const std::string& path) const {
        Folder(QFileInfo(QString::fromStdString(path)).path().toStdString());
        QFile file(QString::fromStdString(Root() + path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

private:
    QTemporaryDir dir_;
};

// Cases are filled by position, so the order of the fields matters, above all for the three
// neighbouring strings programs, runner and data, which the compiler cannot tell apart.
struct LayoutCase {
    const char* name;
    ProgramRole role;
    // Folders and files (names ending in "/" are folders) the tree holds.
    std::vector<std::string> present;
    // The program's folder.
    std::string executableDir;
    bool portable;
    // Expected folders, relative to the tree (user: to the config home);
    // unused for a portable layout, where all are executableDir.
    std::string programs, runner, data;
};

TEST(ProgramFolders, ALayoutIsKnownFromTheProgramsOwnFolder) {
    // The macros must be string literals, since the slash is joined on by literal concatenation.
    // The results are used below "usr/", so a value of "bin" gives "usr/bin/".
    const std::string bin = TESMO_INSTALL_BINDIR "/";
    const std::string runner = TESMO_INSTALL_RUNNER_DIR "/";
    const std::string data = TESMO_INSTALL_DATA_DIR "/";
    const LayoutCase cases[] = {
        {"the build's folder, with its marker",
         ProgramRole::Host,
         {"build/bin/portable", "build/bin/tesmo"},
         "build/bin/",
         true,
         "",
         "",
         ""},
        {"an install: the host finds the runner and the data",
         ProgramRole::Host,
         {"usr/" + bin + "tesmo", "usr/" + runner + "tesob", "usr/" + data + "calcT1.gkv"},
         "usr/" + bin,
         false,
         "usr/" + bin,
         "usr/" + runner,
         "usr/" + data},
        {"an install: the runner finds the host and the data",
         ProgramRole::Runner,
         {"usr/" + bin + "tesmo", "usr/" + runner + "tesob", "usr/" + data + "calcT1.gkv"},
         "usr/" + runner,
         false,
         "usr/" + bin,
         "usr/" + runner,
         "usr/" + data},
        {"the marker wins over a data folder beside it",
         ProgramRole::Host,
         {"usr/" + bin + "portable", "usr/" + data + "calcT1.gkv"},
         "usr/" + bin,
         true,
         "",
         "",
         ""},
        {"a lone copy of tesmo, without data beside it, is portable",
         ProgramRole::Host,
         {"copy/tesmo"},
         "copy/",
         true,
         "",
         "",
         ""},
        {"a runner without the install's data folder is portable",
         ProgramRole::Runner,
         {"usr/" + runner + "tesob", "usr/" + bin + "tesmo"},
         "usr/" + runner,
         true,
         "",
         "",
         ""},
    };
    for (const LayoutCase& c : cases) {
        // Each case needs a fresh tree. In a shared one, the data file of the marker case would
        // still be there for the last case, which expects a portable runner precisely because the
        // data folder is absent.
        Tree tree;
        for (const std::string& path : c.present) {
            tree.File(path);
        }
        // Passed without a trailing slash and never created here; an installed layout is expected
        // to append "/tesmo/" to it, while a portable one must ignore it.
        const std::string config = tree.Root() + "config";
        const platform::ProgramFolders found =
            platform::LocateProgramFolders(c.role, tree.Root() + c.executableDir, config);
        EXPECT_EQ(found.Portable, c.portable) << c.name;
        if (c.portable) {
            const std::string own = tree.Root() + c.executableDir;
            EXPECT_EQ(found.Programs, own) << c.name;
            EXPECT_EQ(found.Runner, own) << c.name;
            EXPECT_EQ(found.Data, own) << c.name;
            EXPECT_EQ(found.User, own) << c.name;
        } else {
            EXPECT_EQ(found.Programs, tree.Root() + c.programs) << c.name;
            EXPECT_EQ(found.Runner, tree.Root() + c.runner) << c.name;
            EXPECT_EQ(found.Data, tree.Root() + c.data) << c.name;
            EXPECT_EQ(found.User, config + "/tesmo/") << c.name;
        }
    }
}

// Remembers a variable's value on construction and puts it back on destruction, so a test can
// change the process environment without affecting later tests. An unset variable is kept as
// nullopt, distinct from one set to an empty string, and is unset again at the end.
class Environment {
public:
    explicit Environment(const char* name) : name_(name) {
        // The value is copied into a string because a later setenv or unsetenv may invalidate the
        // pointer getenv returns.
        if (const char* value = std::getenv(name)) {
            old_ = value;
        }
    }
    ~Environment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Null unsets the variable, while "" sets it to an empty value; the cases below need both. It
    // can be const because it changes the process, not this object.
    void Set(const char* value) const {
        if (value) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ProgramFolders, TheUserConfigHomeFollowsTheXdgRule) {
    const struct {
        const char* name;
        const char* configHome;
        const char* expected;
    } cases[] = {
        {"an absolute XDG_CONFIG_HOME", "/data/conf", "/data/conf"},
        {"a relative one is ignored", "rel/conf", "/home/someone/.config"},
        {"an empty one is ignored", "", "/home/someone/.config"},
        {"unset", nullptr, "/home/someone/.config"},
    };
    // Both guards stand outside the loop: the cases overwrite the value freely, and the originals
    // return when the test ends, even if an expectation fails.
    const Environment configHome("XDG_CONFIG_HOME");
    const Environment home("HOME");
    // A fixed HOME makes the fallback predictable: "/home/someone" gives "/home/someone/.config".
    home.Set("/home/someone");
    for (const auto& c : cases) {
        configHome.Set(c.configHome);
        EXPECT_EQ(platform::UserConfigHome(), c.expected) << c.name;
    }
}

TEST(ProgramFolders, TheUserFolderIsMadePrivateWithTheFoldersAboveIt) {
    Tree tree;
    platform::ProgramFolders folders;
    // None of the three levels exists yet, so the call has to create them all, and the loop checks
    // the mode of each one.
    folders.User = tree.Root() + "config/deeper/tesmo/";
    std::string error;
    ASSERT_TRUE(platform::MakeUserFolder(folders, &error)) << error;
    for (const char* made : {"config", "config/deeper", "config/deeper/tesmo"}) {
        const QFileInfo info(QString::fromStdString(tree.Root() + made));
        EXPECT_TRUE(info.isDir()) << made;
        // Masks out the owner's bits and leaves group and other read and write. Mode 0700 gives
        // zero and passes; 0755 leaves both read bits and fails. Execute bits are not looked at.
        EXPECT_EQ(info.permissions() &
                      (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions())
            << made;
    }
    EXPECT_TRUE(platform::MakeUserFolder(folders)) << "an existing folder is fine";

    // A plain file where a parent folder is needed makes creation fail whatever the user's rights,
    // and the message must name the path.
    tree.File("blocked");
    folders.User = tree.Root() + "blocked/tesmo/";
    EXPECT_FALSE(platform::MakeUserFolder(folders, &error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
}

TEST(ProgramFolders, EntriesOfTheOwnRunnerReadTheDataFolder) {
    platform::ProgramFolders installed;
    installed.Portable = false;
    installed.Programs = "/usr/bin/";
    installed.Runner = "/usr/libexec/tesmo/";
    installed.Data = "/usr/share/tesmo/";
    installed.User = "/home/u/.config/tesmo/";
    // The first three spell the runner's folder differently and must all match: without the final
    // slash, and with "tesmo/../tesmo", which reduces to "tesmo". Other folders, and an empty one,
    // come back unchanged.
    const struct {
        const char* entryFolder;
        const char* expected;
    } cases[] = {
        {"/usr/libexec/tesmo/", "/usr/share/tesmo/"},
        {"/usr/libexec/tesmo", "/usr/share/tesmo/"},
        {"/usr/libexec/tesmo/../tesmo/", "/usr/share/tesmo/"},
        {"/opt/other/", "/opt/other/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::DataFolderOf(installed, c.entryFolder), c.expected) << c.entryFolder;
    }
    // The folder is given without a trailing slash, yet the answer must carry one.
    const platform::ProgramFolders portable = platform::PortableFolders("/p/bin");
    EXPECT_EQ(platform::DataFolderOf(portable, "/p/bin/"), "/p/bin/");
}

TEST(TilePicture, ShippedPicturesComeFromTheDataFolderAndThumbnailsFromTheUsers) {
    Tree tree;
    // Each picture lies in exactly one folder and the runner's folder stays empty, so the returned
    // path shows which folder the lookup chose.
    tree.File("share/calcT1.bmp");
    tree.File("user/PICT-1.bmp");
    tree.File("other/own.bmp");
    tree.Folder("runner");
    platform::ProgramFolders folders;
    folders.Portable = false;
    folders.Programs = tree.Root() + "bin/";
    folders.Runner = tree.Root() + "runner/";
    folders.Data = tree.Root() + "share/";
    folders.User = tree.Root() + "user/";
    const struct {
        const char* name;
        // A std::string, not a pointer, because some values are temporaries built from the tree's
        // root and would dangle.
        std::string dir;
        const char* picture;
        std::string expected;
    } cases[] = {
        {"a standard entry's shipped picture", folders.Runner, "calcT1.bmp",
         folders.Data + "calcT1.bmp"},
        {"an added picture's thumbnail", folders.Runner, "PICT-1.bmp", folders.User + "PICT-1.bmp"},
        {"an entry without a folder is the runner's", "", "calcT1.bmp",
         folders.Data + "calcT1.bmp"},
        {"a thing of its own folder", tree.Root() + "other/", "own.bmp",
         tree.Root() + "other/own.bmp"},
        {"a missing picture", folders.Runner, "gone.bmp", ""},
        {"no picture named", folders.Runner, "", ""},
    };
    for (const auto& c : cases) {
        // A new entry per case keeps Dir and Picture from carrying over. A picture that is missing
        // or not named must give an empty path.
        CatalogueEntry entry;
        entry.Dir = c.dir;
        entry.Picture = c.picture;
        EXPECT_EQ(TilePicturePath(entry, folders), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace tesmo
