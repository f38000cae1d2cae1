// The registry store keeps value names and texts exactly, in a stable order.

#include "platform/registry.h"
#include "tests/platform/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tesmo::platform {
namespace {

constexpr const char* kKey = "\\Software\\Tesmo Software\\Tesmo";

TEST(RegistryTest, OddNamesAndTextsRoundTripThroughTheFile) {
    test::ScratchEnvironment env;
    const std::vector<std::pair<std::string, std::string>> values = {
        {"%PATH%", "/opt/tesmo/"},
        {"CALC-T1", "name:Calculator|id:CALC-T1|run:tesob|dir:/opt/tesmo/"},
        {"calc-t1", "lower case is another name"},
        {"a/b", "slash"},
        {"a\\b", "backslash"},
        {"~", "the escape character itself"},
        {"~2F", "looks like an escape"},
        {"", "the key's default value"},
        {" lead and trail ", "  blanks kept  "},
        {"[section]", "a,b, c"},
        {"x=y;z#w", "@at the start"},
        {"General", "\"quoted\""},
        {"\xC3\xBC\xC3\x9F", "line 1\r\nline 2"},
    };
    EXPECT_FALSE(RegistryKey::Open(kKey, false));
    auto key = RegistryKey::Open(kKey, true);
    ASSERT_TRUE(key);
    for (const auto& [name, value] : values) {
        ASSERT_TRUE(key->WriteString(name, value)) << name;
    }

    // Read back through a copy of the file under another path, so nothing
    // cached in this process can stand in for what the file holds.
    const std::string copyHome = env.Root() + "/copy";
    std::filesystem::create_directories(copyHome + "/Tesmo Software");
    std::filesystem::copy_file(RegistryFilePath(), copyHome + "/Tesmo Software/Tesmo.conf");
    setenv("XDG_CONFIG_HOME", copyHome.c_str(), 1);
    const auto reopened = RegistryKey::Open("/Software/Tesmo Software/Tesmo/", false);
    ASSERT_TRUE(reopened);
    std::vector<std::string> names;
    for (const auto& [name, value] : values) {
        names.push_back(name);
        EXPECT_EQ(reopened->ReadString(name), value) << name;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(reopened->ValueNames(), names);
    EXPECT_EQ(reopened->ReadString("missing"), std::nullopt);
}

TEST(RegistryTest, KeysAreSeparateAndValuesCanBeRemoved) {
    test::ScratchEnvironment env;
    auto key = RegistryKey::Open(kKey, true);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->WriteString("CALC-T1", "one"));
    ASSERT_TRUE(key->WriteString("CLOCK-T1", "two"));
    // A sibling or parent key does not exist merely because a child does.
    EXPECT_FALSE(RegistryKey::Open("\\Software\\Tesmo Software\\Other", false));
    const auto parent = RegistryKey::Open("\\Software\\Tesmo Software", false);
    ASSERT_TRUE(parent);
    EXPECT_TRUE(parent->ValueNames().empty());

    ASSERT_TRUE(key->WriteString("CALC-T1", "changed"));
    EXPECT_EQ(key->ReadString("CALC-T1"), "changed");
    ASSERT_TRUE(key->DeleteValue("CALC-T1"));
    EXPECT_EQ(key->ValueNames(), std::vector<std::string>{"CLOCK-T1"});
    EXPECT_FALSE(RegistryKey::Open("", true));
}

}  // namespace
}  // namespace tesmo::platform
