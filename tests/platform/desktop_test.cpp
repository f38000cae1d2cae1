// Desktop folder, wallpaper lookup and shell open, against settings files and
// tools placed in a scratch home.

#include "platform/desktop.h"
#include "platform/shell.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tesmo::platform {
namespace {

// Checks desktop folder lookup, wallpaper lookup and shell open by laying out the files they read
// and comparing the results. Each test builds a ScratchEnvironment, and WriteFile fills it,
// creating parent folders first because an output stream does not. The other inputs are
// process-wide environment variables, so XDG_CURRENT_DESKTOP and PATH are set before the call
// under test, and PATH is put back afterwards.
void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

TEST(DesktopTest, DesktopFolderFollowsTheUserDirsFile) {
    test::ScratchEnvironment env;
    // The file holds the literal text $HOME, so the expected path also proves that the lookup
    // expands it.
    WriteFile(env.Config() + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(DesktopFolder(), env.Home() + "/Schreibtisch");
}

TEST(DesktopTest, WallpaperAsEachDesktopReportsIt) {
    struct Case {
        const char* name;
        const char* desktop;
        std::string file;  // relative to the config folder; "~" for the home folder
        std::string text;
        std::string expected;  // "@" stands for the scratch root
    };
    // The first KDE case has a decoy Image in a plain General group, which must be passed over,
    // and a %20 that must come back as a blank.
    const Case cases[] = {
        {"KDE, file address", "KDE", "plasma-org.kde.plasma.desktop-appletsrc",
         "[Containments][1][General]\nImage=file:///not/this\n"
         "[Containments][1][Wallpaper][org.kde.image][General]\nImage=file:///pics/"
         "sea%20side.jpg\n",
         "/pics/sea side.jpg"},
        {"KDE, image package", "KDE", "plasma-org.kde.plasma.desktop-appletsrc",
         "[Containments][7][Wallpaper][org.kde.image][General]\nImage=@/pkg/\n",
         "@/pkg/contents/images/1920x1080.png"},
        {"Xfce, first monitor", "XFCE", "xfce4/xfconf/xfce-perchannel-xml/xfce4-desktop.xml",
         "<?xml version=\"1.0\"?><channel name=\"xfce4-desktop\"><property name=\"backdrop\">"
         "<property name=\"screen0\"><property name=\"monitor0\"><property name=\"workspace0\">"
         "<property name=\"color-style\" type=\"int\" value=\"0\"/>"
         "<property name=\"last-image\" type=\"string\" value=\"/pics/xfce.png\"/>"
         "</property></property></property></property></channel>",
         "/pics/xfce.png"},
        {"Xfce, broken file falls back to ~/.background", "XFCE",
         "xfce4/xfconf/xfce-perchannel-xml/xfce4-desktop.xml",
         "<channel><property name=", "@/home/.background"},
        {"unknown desktop, ~/.background", "SomethingElse", "", "", "@/home/.background"},
    };
    for (const Case& c : cases) {
        test::ScratchEnvironment env;
        const auto expand = [&](std::string text) {
            // Each search restarts at the beginning, so the loop ends only if the scratch root
            // itself contains no "@".
            for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
                text.replace(at, 1, env.Root());
            }
            return text;
        };
        setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
        if (!c.file.empty()) {
            WriteFile(env.Config() + "/" + c.file, expand(c.text));
        }
        WriteFile(env.Root() + "/pkg/contents/images/1920x1080.png", "png");
        WriteFile(env.Root() + "/pkg/contents/images/3840x2160.png", "png");
        // The fallback picture exists in every case, so the first three also show that a desktop's
        // own setting wins over it.
        WriteFile(env.Home() + "/.background", "picture");
        EXPECT_EQ(WallpaperFile(), expand(c.expected)) << c.name;
    }
    // Nothing known at all.
    test::ScratchEnvironment env;
    // This fresh scratch home has no .background, so the fallback finds nothing either and the
    // result is empty.
    setenv("XDG_CURRENT_DESKTOP", "SomethingElse", 1);
    EXPECT_EQ(WallpaperFile(), "");
    unsetenv("XDG_CURRENT_DESKTOP");
}

TEST(DesktopTest, ShellOpenHandsThePathOverAsOneArgument) {
    test::ScratchEnvironment env;
    // Copied into a string because setenv may invalidate the pointer getenv returned; an unset
    // PATH becomes empty.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const std::string bin = env.Root() + "/bin";
    const std::string log = env.Root() + "/opened";
    // A stand-in for xdg-open that writes each argument on a line of its own.
    WriteFile(bin + "/xdg-open",
              "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> '" + log + "'\n");
    // A file written through a stream has no execute permission, which the script needs to be run.
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);

    // PATH holds only the scratch folder, which keeps an installed xdg-open from being started.
    setenv("PATH", bin.c_str(), 1);
    EXPECT_FALSE(ShellOpen(""));
    EXPECT_TRUE(ShellOpen("/my files/a b.txt; rm -rf x"));
    // The leading dash arrives as "./-looks-like-an-option", so the tool cannot read it as an
    // option.
    EXPECT_TRUE(ShellOpen("-looks-like-an-option"));
    setenv("PATH", oldPath.c_str(), 1);

    // The tool runs detached; give it a moment to write.
    std::string text;
    // With their newlines the lines take 24 and 28 bytes, so neither alone reaches 45; the wait
    // gives up after 200 rounds of 10 ms.
    for (int i = 0; i < 200 && text.size() < 45; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(log);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The two openers ran side by side, so their lines may come in any order.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"./-looks-like-an-option", "/my files/a b.txt; rm -rf x"}));

    std::filesystem::remove(bin + "/xdg-open");
    setenv("PATH", bin.c_str(), 1);
    EXPECT_FALSE(ShellOpen("/anything"));  // neither tool on PATH
    setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
}  // namespace tesmo::platform
