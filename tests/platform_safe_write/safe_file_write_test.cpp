// Replacing a file whole: the new content appears at once or not at all, the
// old file's permissions stay, a link stays a link, and no temporary file is
// ever left behind.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/safe_file_write.h"
#include "tests/host_start/temp_folder.h"

namespace tesmo::platform {
namespace {

namespace fs = std::filesystem;

// Lets the first few bytes out, then reports a full disk.
WriteBytesFunction FailingAfter(std::size_t bytes) {
    // The counter lives in the closure, so a function made here simulates one failure and each
    // case needs its own. With 5, the first call writes at most five bytes and every later one
    // fails; with 0, the first call writes nothing and returns 0.
    return [bytes, calls = 0](int fd, const char* data, std::size_t size) mutable -> ssize_t {
        if (calls++ == 0) {
            return ::write(fd, data, std::min(size, bytes));
        }
        errno = ENOSPC;
        return -1;
    };
}

// Sets the process's umask for the life of the object.
class UmaskScope {
public:
    // umask sets the new mask and returns the old one in a single call, so the value to restore is
    // caught here. The mask belongs to the whole process, so files made elsewhere in it meanwhile
    // are affected too.
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }
    // A copy would restore the mask a second time, possibly after another scope had changed it.
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t old_;
};

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    // The listing includes names that begin with a dot, so a hidden temporary file would show up
    // as well. It does not go into subfolders, which appear by name only.
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes the result comparable with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplaceFileContent, NewContentAppearsWholeOrNotAtAll) {
    const std::string next = "line one\r\nline two\r\n";
    // An empty writeBytes leaves the writing to the default. The failing cases cover a write that
    // stops after five bytes and one that gets nothing out, the former both with and without an
    // old file.
    const struct {
        const char* name;
        std::optional<std::string> old;  // the file before; nullopt: none
        fs::perms oldMode;
        WriteBytesFunction writeBytes;
        bool replaced;
    } cases[] = {
        {"NewFileIsCreated", std::nullopt, fs::perms::none, {}, true},
        {"OldFileIsReplacedAndKeepsItsPermissions", "old", fs::perms(0640), {}, true},
        {"WriteFailingPartWayKeepsTheOldFile", "old content", fs::perms(0600), FailingAfter(5),
         false},
        {"WriteFailingPartWayCreatesNoFile", std::nullopt, fs::perms::none, FailingAfter(5), false},
        {"WriteFailingAtOnceKeepsTheOldFile", "old", fs::perms(0644), FailingAfter(0), false},
    };
    for (const auto& c : cases) {
        testing::TempFolder folder;
        const std::string path = folder.Path() + "settings.ini";
        if (c.old) {
            folder.Write("settings.ini", *c.old);
            // The mode is set explicitly so that the check does not depend on the umask: under 022
            // a new file would normally get 0644, so finding 0640 afterwards shows that the mode
            // was carried over.
            fs::permissions(path, c.oldMode);
        }
        EXPECT_EQ(ReplaceFileContent(path, next, c.writeBytes), c.replaced) << c.name;
        if (c.replaced) {
            EXPECT_EQ(testing::TempFolder::Read(path), next) << c.name;
        } else if (c.old) {
            EXPECT_EQ(testing::TempFolder::Read(path), *c.old) << c.name;
        }
        // Checked after success and failure alike: a failed attempt must leave the old file's mode
        // as untouched as its content.
        if (c.old) {
            EXPECT_EQ(fs::status(path).permissions(), c.oldMode) << c.name;
        }
        // The file should be there if it existed before or was written now; otherwise the folder
        // must be empty. Comparing the full listing is what reveals a leftover temporary file.
        const std::vector<std::string> expected = c.old || c.replaced
                                                      ? std::vector<std::string>{"settings.ini"}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(Names(folder.Path()), expected) << c.name << ": nothing else is left";
    }
}

TEST(ReplaceFileContent, ANewFileTakesItsPermissionsFromTheUmask) {
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        // Declared inside the loop, so the old mask returns after each round, even when the ASSERT
        // below leaves the test early.
        const UmaskScope scope(mask);
        testing::TempFolder folder;
        const std::string path = folder.Path() + "new.ini";
        ASSERT_TRUE(ReplaceFileContent(path, "x"));
        // The mask removes bits from 0666: 022 leaves 0644, and 077 leaves 0600.
        EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666 & ~mask)) << std::oct << mask;
    }
}

TEST(ReplaceFileContent, ALinkLeadsToTheReplacedFileAndStays) {
    testing::TempFolder folder;
    ASSERT_TRUE(fs::create_directory(folder.Path() + "real"));
    const std::string target = folder.Write("real/things.ini", "old");
    const std::string link = folder.Path() + "things.ini";
    // The link text is relative, so it is resolved from the folder that holds the link and not
    // from the working directory.
    fs::create_symlink("real/things.ini", link);

    ASSERT_TRUE(ReplaceFileContent(link, "new"));
    // Renaming a new file onto the link's own path would turn it into a regular file; this check
    // would catch that.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(testing::TempFolder::Read(target), "new");
    // Both folders are listed, since a temporary file could have been left beside the link or
    // beside its target.
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"real", "things.ini"}));
    EXPECT_EQ(Names(folder.Path() + "real"), std::vector<std::string>{"things.ini"});

    // A link whose file does not exist yet gets the file where it leads.
    const std::string dangling = folder.Path() + "later.ini";
    // Here the target's folder exists but the file does not, so the link must be followed without
    // relying on the target being there.
    fs::create_symlink("real/later.ini", dangling);
    ASSERT_TRUE(ReplaceFileContent(dangling, "first"));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(testing::TempFolder::Read(folder.Path() + "real/later.ini"), "first");
}

TEST(ReplaceFileContent, AFolderThatCannotTakeTheFileFails) {
    testing::TempFolder folder;
    const std::string plain = folder.Write("plain", "not a folder");
    // Three paths that cannot be written: one in a folder that does not exist, one that treats a
    // regular file as a folder, and an empty one.
    for (const std::string& path :
         {folder.Path() + "missing/settings.ini", plain + "/settings.ini", std::string()}) {
        EXPECT_FALSE(ReplaceFileContent(path, "x")) << path;
    }
    // The failed calls must not have created the missing folder or left anything else behind.
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"plain"});
}

}  // namespace
}  // namespace tesmo::platform
