// What the runner reads from its command line, and how things find their
// parts by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/command_text.h"
#include "runner/find_part.h"

namespace tesmo::runner {
namespace {

// A table row for the classifier test. The registered text equals the command text except where
// the desktop empties it or NULs at its end are dropped.
struct ClassifyCase {
    const char* name;
    std::string commandText;
    ThingKind kind;
    const char* registered;  // what the thing registers with
};

TEST(ClassifyCommandLine, FindsTheKindByMarkersInAnyLetterCase) {
    // The markers are tested one after another against the whole text and a later hit replaces an
    // earlier one. Computer is tested after clock, so it wins wherever the two stand. The desktop
    // hit empties the text, leaving nothing for later tests to find. A marker includes the
    // separator in front, so "?myclockT1" does not match. The last row gives 23 as its length, 21
    // characters and two NULs, because the bare literal would lose the NULs.
    const ClassifyCase cases[] = {
        {"no marker is a calculator", "/opt/t/tesob?model.gkv?", ThingKind::Calculator,
         "/opt/t/tesob?model.gkv?"},
        {"calculator", "/opt/t/tesob?calcT1.gkv?", ThingKind::Calculator,
         "/opt/t/tesob?calcT1.gkv?"},
        {"clock", "/opt/t/tesob?clockT1.gkv?", ThingKind::Clock, "/opt/t/tesob?clockT1.gkv?"},
        {"calendar", "/opt/t/tesob?calendT1.gkv?", ThingKind::Calendar,
         "/opt/t/tesob?calendT1.gkv?"},
        {"computer", "/opt/t/tesob?compT1.gkv?", ThingKind::Computer, "/opt/t/tesob?compT1.gkv?"},
        {"picture marker in lower case", "/opt/t/tesob?pict_sea.gkv?", ThingKind::Picture,
         "/opt/t/tesob?pict_sea.gkv?"},
        {"picture marker in mixed case", "/opt/t/tesob?PiCt9.gkv?", ThingKind::Picture,
         "/opt/t/tesob?PiCt9.gkv?"},
        {"desktop marker in lower case empties the text", "/opt/t/tesob?desktop?/#D1?",
         ThingKind::Desktop, ""},
        {"a later marker wins: clock then computer", "/t/tesob?clockT1.gkv?compT1.gkv?",
         ThingKind::Computer, "/t/tesob?clockT1.gkv?compT1.gkv?"},
        {"the order of testing, not of the text, decides", "/t/tesob?compT1.gkv?clockT1.gkv?",
         ThingKind::Computer, "/t/tesob?compT1.gkv?clockT1.gkv?"},
        {"no marker counts after the desktop empties the text", "/t/tesob?desktop?compT1.gkv?",
         ThingKind::Desktop, ""},
        {"a marker needs its separator in front", "/t/tesob?myclockT1.gkv?", ThingKind::Calculator,
         "/t/tesob?myclockT1.gkv?"},
        {"NULs at the end are dropped", std::string("/t/tesob?clockT1.gkv?\0\0", 23),
         ThingKind::Clock, "/t/tesob?clockT1.gkv?"},
    };
    for (const ClassifyCase& c : cases) {
        const ClassifiedCommand result = ClassifyCommandLine(c.commandText);
        EXPECT_EQ(result.Kind, c.kind) << c.name;
        EXPECT_EQ(result.CommandText, c.registered) << c.name;
    }
}

TEST(ModelFileName, TakesTheLastPieceWithoutASlashAfterTheProgram) {
    const struct {
        const char* name;
        const char* commandText;
        const char* model;
    } cases[] = {
        {"one model", "/opt/t/tesob?clockT1.gkv?", "clockT1.gkv"},
        {"options are skipped", "/opt/t/tesob?clockT1.gkv?/#AB12?", "clockT1.gkv"},
        {"the last model wins", "/opt/t/tesob?a.gkv?b.gkv?", "b.gkv"},
        {"only the program", "/opt/t/tesob?", ""},
        {"the program path is never the model", "tesob?", ""},
        {"an empty piece between separators counts", "/opt/t/tesob?a.gkv??", ""},
        {"a text cut before its last separator", "/opt/t/tesob?clockT1.gk", "clockT1.gk"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModelFileName(c.commandText), c.model) << c.name;
    }
}

TEST(CommandText, EveryArgumentFollowedBySeparatorCutTo255) {
    const std::vector<std::string> arguments = {"/opt/t/tesob", "clockT1.gkv", "/#AB12"};
    EXPECT_EQ(BuildCommandText(arguments), "/opt/t/tesob?clockT1.gkv?/#AB12?");
    // Each separator becomes a blank, including the one after the last argument, so the registered
    // text ends in a blank.
    EXPECT_EQ(RegistrationText(BuildCommandText(arguments)), "/opt/t/tesob clockT1.gkv /#AB12 ");

    // Uncut, this would be 200 + 1 + 100 + 1 = 302 characters. The cut falls within the second
    // argument, so the first one and its separator must come through whole.
    const std::vector<std::string> long_ = {std::string(200, 'p'), std::string(100, 'm')};
    const std::string cut = BuildCommandText(long_);
    EXPECT_EQ(cut.size(), kCommandTextMax);
    EXPECT_EQ(cut.substr(0, 201), std::string(200, 'p') + "?");
}

// The name has to start right after a bar, but it need not end at the next one. "din1" therefore
// finds "din10" first and gives 1, where the protocol's PartNumberOf gives 2 for the same list.
// "isk" does not match inside "disk". The two lookups cannot replace each other when one part name
// begins with another.
TEST(FindPart, NumbersPartsByTheirPlaceAndMatchesPrefixes) {
    const struct {
        const char* name;
        const char* list;
        const char* part;
        int number;
    } cases[] = {
        {"second part", "|disk|digit|obod|", "digit", 2},
        {"first part", "|disk|digit|obod|", "disk", 1},
        {"last part", "|disk|digit|obod|", "obod", 3},
        {"missing name", "|disk|digit|obod|", "label", 0},
        {"inside a name is no match", "|disk|digit|obod|", "isk", 0},
        {"prefix of an earlier part", "|din10|din1|", "din1", 1},
        {"prefix of a later part only", "|din1|din10|", "din10", 2},
        {"the first of repeated names", "|a|x|x|", "x", 2},
        {"an empty list", "|", "disk", 0},
        {"empty names count", "||disk|", "disk", 2},
    };
    // An empty name takes a number too: in "||disk|" the first entry is empty, which makes disk
    // part 2.
    for (const auto& c : cases) {
        EXPECT_EQ(FindPart(c.list, c.part), c.number) << c.name;
    }
}

}  // namespace
}  // namespace tesmo::runner
