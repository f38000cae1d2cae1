/*
 * Checks two related texts: a settings page, made of a title and then name, value and type for
 * each option, and the shorter list that carries only the values. Both use bars and identify a
 * field by its place alone. Both are also cut at a maximum length, so the parsers have to cope
 * with a text that ends early.
 */
#include "shared/protocol/settings_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesmo::protocol {
namespace {

const SettingsPage kClockPage = {"Clock Settings",
                                 {{"Face Picture", "Randomize", "5"},
                                  {"Frame Picture", "Randomize", "5"},
                                  {"Frame Color", "15454652", "8"},
                                  {"Backgr Color", "16765606", "8"}}};
const std::string kClockText =
    "Clock Settings|Face Picture|Randomize|5|Frame Picture|Randomize|5|Frame Color|15454652|8|"
    "Backgr Color|16765606|8";

TEST(SettingsPage, BuildAndParse) {
    struct Case {
        const char* name;
        SettingsPage page;
        std::string text;
    };
    // An empty value leaves two bars side by side, which keeps the type "3" in its own place. A
    // page with neither title nor options becomes an empty text and parses back to the same page.
    const Case cases[] = {
        {"clock page", kClockPage, kClockText},
        {"page without settings", {}, ""},
        {"title only", {"Desktop", {}}, "Desktop"},
        {"empty value in the middle",
         {"T", {{"Describe", "", "3"}, {"File", "f", "4"}}},
         "T|Describe||3|File|f|4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildSettingsPage(c.page), c.text);
        EXPECT_EQ(ParseSettingsPage(c.text), c.page);
    }
}

TEST(SettingsPage, CutPagesAndShortLastOption) {
    SettingsPage longPage{"T", {{"name", std::string(300, 'v'), "3"}}};
    const std::string text = BuildSettingsPage(longPage);
    EXPECT_EQ(text.size(), kSettingsPageMax);

    const SettingsPage parsed = ParseSettingsPage(text);
    ASSERT_EQ(parsed.options.size(), 1u);
    EXPECT_EQ(parsed.options[0].name, "name");
    // "T|name|" takes 7 characters, and the v's fill all that is left up to the limit. The type is
    // lost in the cut and comes back empty, while the option itself is kept.
    EXPECT_EQ(parsed.options[0].value, std::string(kSettingsPageMax - 7, 'v'));
    EXPECT_EQ(parsed.options[0].type, "");

    // After a complete first option only the name "b" follows, and it still makes an option with
    // empty value and type.
    EXPECT_EQ(ParseSettingsPage("T|a|1|2|b").options.back(), (SettingOption{"b", "", ""}));
}

TEST(SettingsValues, BuildWithChoiceListsAndLimit) {
    struct Case {
        const char* name;
        std::vector<SettingOption> options;
        std::string text;
    };
    // For type "9" the part before the first semicolon is the current value and the choices follow
    // it, so "b;a;b;c" sends "b". With type "3" a semicolon is ordinary text. In the cut case the
    // 300 w's alone exceed the limit, so the closing bar is lost too.
    const Case cases[] = {
        {"each value followed by a bar",
         {{"a", "Randomize", "5"}, {"b", "255", "8"}, {"c", "", "3"}},
         "Randomize|255||"},
        {"choice list sends its current value only", {{"mode", "b;a;b;c", "9"}}, "b|"},
        {"choice list without choices", {{"mode", "b", "9"}}, "b|"},
        {"semicolons in other kinds stay", {{"x", "a;b", "3"}}, "a;b|"},
        {"no options", {}, ""},
        {"cut to 254 characters", {{"a", std::string(300, 'w'), "3"}}, std::string(254, 'w')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildSettingsValues(c.options), c.text);
    }
}

TEST(SettingsValues, Parse) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> values;
    };
    // A bar ends a value and does not open another: "Randomize|255|" has two values and "|" has
    // one empty value. The last piece also counts without its bar, so a text cut before the bar
    // keeps its final value.
    const Case cases[] = {
        {"values with closing bar", "Randomize|255|", {"Randomize", "255"}},
        {"empty piece between bars counts", "a||c|", {"a", "", "c"}},
        {"single piece without a bar", "face.bmp", {"face.bmp"}},
        {"a lone bar is one empty value", "|", {""}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseSettingsValues(c.text), c.values);
    }
}

}  // namespace
}  // namespace tesmo::protocol
