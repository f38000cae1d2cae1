// Catalogue entries: parsing an entry's text and reading the registry key.

#include <gtest/gtest.h>

#include <string>

#include "host/scene/catalogue/catalogue.h"
#include "tests/host_start/fake_registry.h"

namespace tesmo {
namespace {

using testing::FakeRegistry;

// Checks the two steps that turn registry values into catalogue entries: ParseCatalogueEntry
// splits a text at its bars into fields, and ReadCatalogue picks the usable values and adds them
// up to a limit. The parsing cases compare whole entries, written in the order id, name, program,
// parameters, picture, sound, folder. The reading tests fill a fake registry and look entries up
// by number from 1 or by id, where 0 or a null pointer means none.
TEST(CatalogueEntryText, Fields) {
    // Must stay longer than kMaxFieldValue, or the last case would no longer show a cut.
    const std::string longValue(40000, 'm');
    const struct {
        const char* name;
        std::string text;
        // The first two pieces count as name and program by position, whatever they hold, and keys
        // then overwrite them. So "dir:/opt/t/" alone sets both the name and the folder.
        CatalogueEntry entry;
    } cases[] = {
        {"ExampleWithFolder",
         "name:Calculator|id:CALC-T1|run:tesob|clpar:calcT1.gkv|pic:calcT1.bmp|dir:/opt/t",
         {"CALC-T1", "Calculator", "tesob", "calcT1.gkv", "calcT1.bmp", "", "/opt/t/"}},
        {"ExampleWithEmptyFolder",
         "name:Calculator|id:CALC-T1|run:tesob|clpar:calcT1.gkv|pic:calcT1.bmp|dir:",
         {"CALC-T1", "Calculator", "tesob", "calcT1.gkv", "calcT1.bmp", "", ""}},
        {"FolderWithSlashGetsNoSecond",
         "dir:/opt/t/",
         {"", "dir:/opt/t/", "", "", "", "", "/opt/t/"}},
        {"DriveLetterFolderKeptWhole", "a|b|dir:C:/T", {"", "a", "b", "", "", "", "C:/T/"}},
        {"PositionalNameAndProgram",
         "Clock|clock-runner",
         {"", "Clock", "clock-runner", "", "", "", ""}},
        {"PositionalPiecesAreOverwrittenByKeys",
         "x|y|name:N|run:R",
         {"", "N", "R", "", "", "", ""}},
        {"KeysAreCaseSensitive", "a|b|ID:X|Run:Y|snd:s.wav", {"", "a", "b", "", "", "s.wav", ""}},
        {"LaterPiecesWin", "a|b|id:1|id:2", {"2", "a", "b", "", "", "", ""}},
        {"KeyWordWithoutColonIsNoField", "a|b|id|clpar:m.gkv", {"", "a", "b", "m.gkv", "", "", ""}},
        {"ValueKeepsLaterColons", "a|b|clpar:x:y", {"", "a", "b", "x:y", "", "", ""}},
        {"EmptyPiecesAreKept", "|prog", {"", "", "prog", "", "", "", ""}},
        {"TrailingBarAddsNothing", "a|", {"", "a", "", "", "", "", ""}},
        {"LongValueIsCut",
         "a|b|clpar:" + longValue,
         {"", "a", "b", longValue.substr(0, kMaxFieldValue), "", "", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCatalogueEntry(c.text), c.entry) << c.name;
    }
}

TEST(CatalogueRead, SkipsReservedBlankAndCommentedValues) {
    FakeRegistry registry;
    const char* key = kRegistryKeyPath;
    // A value name that begins with a percent sign is reserved: "%OTHER" below is left out
    // although its text is a valid entry.
    registry.Set(key, "%PATH%", "/prog/");
    // Leading blanks are dropped before the text is judged, so this one still parses to the name
    // "Calculator" and "  ;name:Off" still counts as commented out.
    registry.Set(key, "CALC-T1", "  name:Calculator|id:CALC-T1|run:tesob");
    registry.Set(key, "OFF1", "  ;name:Off|id:OFF1");
    registry.Set(key, "OFF2", "//name:Off|id:OFF2");
    registry.Set(key, "BLANK", "   ");
    registry.Set(key, "BINARY", std::nullopt);
    registry.Set(key, "%OTHER", "name:Hidden|id:HID");
    registry.Set(key, "CLOCK", "Clock|clock-runner");
    Catalogue catalogue;
    ASSERT_TRUE(ReadCatalogue(registry, catalogue));
    ASSERT_EQ(catalogue.CatalogueCount(), 2);
    EXPECT_EQ(catalogue.EntryAt(1)->Name, "Calculator");
    EXPECT_EQ(catalogue.EntryAt(2)->Name, "Clock");
    EXPECT_EQ(catalogue.FindById("CALC-T1"), 1);
    EXPECT_EQ(catalogue.FindById("calc-t1"), 0);
    // A positional entry has no id, so nothing can name it.
    EXPECT_EQ(catalogue.FindById(""), 2);
    EXPECT_EQ(catalogue.EntryAt(3), nullptr);
}

TEST(CatalogueRead, HoldsAtMost300Entries) {
    FakeRegistry registry;
    // Five entries more than fit. The surplus is dropped without failing the read, and the order
    // is kept: sorted as texts, E300 would come 225th and not 300th.
    for (int i = 1; i <= 305; ++i) {
        registry.Set(kRegistryKeyPath, "E" + std::to_string(i), "n|r|id:E" + std::to_string(i));
    }
    Catalogue catalogue;
    ASSERT_TRUE(ReadCatalogue(registry, catalogue));
    EXPECT_EQ(catalogue.CatalogueCount(), kMaxCatalogueEntries);
    EXPECT_EQ(catalogue.EntryAt(300)->Id, "E300");
    EXPECT_EQ(catalogue.FindById("E301"), 0);
    EXPECT_FALSE(catalogue.Add(CatalogueEntry{}));
}

TEST(CatalogueRead, MissingKeyKeepsPreviousCatalogue) {
    FakeRegistry registry;
    registry.Set(kRegistryKeyPath, "A", "a|b|id:A");
    Catalogue catalogue;
    ASSERT_TRUE(ReadCatalogue(registry, catalogue));
    registry.keys.clear();
    // A failed read leaves the catalogue as it was, so entry A is still there.
    EXPECT_FALSE(ReadCatalogue(registry, catalogue));
    EXPECT_EQ(catalogue.CatalogueCount(), 1);
    EXPECT_TRUE(registry.keys.empty()) << "reading must not create the key";

    registry.Set(kRegistryKeyPath, "B", "a|b|id:B");
    // A successful read replaces the old entries instead of adding to them, hence one entry and
    // not two.
    ASSERT_TRUE(ReadCatalogue(registry, catalogue));
    EXPECT_EQ(catalogue.CatalogueCount(), 1);
    EXPECT_EQ(catalogue.EntryAt(1)->Id, "B");
}

}  // namespace
}  // namespace tesmo
