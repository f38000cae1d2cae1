// Command lines written for the old system split into Linux arguments.

#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace tesmo::platform {
namespace {

TEST(CommandLineTest, SplitsByTheQuotingRules) {
    struct Case {
        const char* name;
        const char* line;
        std::vector<std::string> args;
    };
    // The program name follows simpler rules than the rest: its backslashes are plain characters
    // and quotes just switch blanks on and off. In later arguments backslashes count only before a
    // quote. Each pair gives one backslash, and an odd one left over makes the quote literal:
    // three and a quote give one backslash and a quote, while two and a quote give one backslash
    // and close the quoted part. The literals here double each backslash once more for C++.
    const Case cases[] = {
        {"empty line", "", {}},
        {"blank line", " \t ", {}},
        {"program and parameter",
         "/opt/tesmo/tesob calcT1.gkv",
         {"/opt/tesmo/tesob", "calcT1.gkv"}},
        {"runs of blanks and tabs", "  prog \t a   b ", {"prog", "a", "b"}},
        {"quoted program with blanks", "\"/my dir/tesob\" x", {"/my dir/tesob", "x"}},
        {"program keeps its backslashes", "C:\\Tesmo\\tesob.exe a", {"C:\\Tesmo\\tesob.exe", "a"}},
        {"program quote in the middle", "/a\"b c\"d e", {"/ab cd", "e"}},
        {"quoted argument with blanks", "p \"a b\" c", {"p", "a b", "c"}},
        {"empty quoted argument", "p \"\" c", {"p", "", "c"}},
        {"doubled quote inside quotes", "p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
        {"escaped quote", "p a\\\"b", {"p", "a\"b"}},
        {"even backslashes before a quote", "p \"a\\\\\" b", {"p", "a\\", "b"}},
        {"odd backslashes before a quote", "p a\\\\\\\"b", {"p", "a\\\"b"}},
        {"backslashes without a quote stay", "p a\\\\b\\ c", {"p", "a\\\\b\\", "c"}},
        {"unclosed quote runs to the end", "p \"a b", {"p", "a b"}},
        {"quotes join with neighbours", "p x\"y z\"w", {"p", "xy zw"}},
        {"instance marker kept", "tesob clockT1.gkv /#AB12", {"tesob", "clockT1.gkv", "/#AB12"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.name;
    }
}

}  // namespace
}  // namespace tesmo::platform
