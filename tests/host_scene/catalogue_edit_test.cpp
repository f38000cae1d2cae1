// Adding pictures and the desktop ring to the catalogue and removing entries,
// read back as the host reads its catalogue and as the runner reads a
// picture's settings.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

#include "host/registry/platform_registry.h"
#include "host/scene/catalogue/catalogue_edit.h"
#include "platform/safe_file_write.h"
#include "runner/installed_things.h"
#include "runner/settings_files.h"
#include "runner/thing_settings.h"
#include "tests/host_start/fake_registry.h"
#include "tests/platform/test_support.h"

namespace tesmo {
namespace {

using testing::FakeRegistry;

// Reads into a new Catalogue on every call, so the result reflects what is in the store and not
// what an earlier read left behind. The ids keep catalogue order, and entries count from 1.
std::vector<std::string> CatalogueIds(RegistryStore& store) {
    Catalogue catalogue;
    ReadCatalogue(store, catalogue);
    std::vector<std::string> ids;
    for (int n = 1; n <= catalogue.CatalogueCount(); ++n) {
        ids.push_back(catalogue.EntryAt(n)->Id);
    }
    return ids;
}

TEST(CatalogueEdit, NextPictureNumberIsTheLowestNeitherNamedNorUsedAsId) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        // The lowest number that is free both as a value name and as an id inside a value's text.
        // PICT-1 and PICT-3 leave 2; PICT-2 and PICT-1, stored in that order, give 3, so the order
        // of the values does not matter.
        int number;
    } cases[] = {
        {"no key", {}, 1},
        {"a gap", {{"PICT-1", "name:a|id:PICT-1"}, {"PICT-3", "name:c|id:PICT-3"}}, 2},
        {"no gap", {{"PICT-2", "name:b|id:PICT-2"}, {"PICT-1", "name:a|id:PICT-1"}}, 3},
        // Writing PICT-1 would overwrite the commented-out line.
        {"commented-out value", {{"PICT-1", ";name:a|id:PICT-1"}}, 2},
        // A second entry with the id would never be found by views.
        {"id under another name", {{"MINE", "name:a|id:PICT-1"}}, 2},
        {"host value", {{"%REMOVED%", "PICT-1"}}, 1},
    };
    for (const auto& c : cases) {
        FakeRegistry registry;
        for (const auto& [name, text] : c.values) {
            registry.Set(kRegistryKeyPath, name, text);
        }
        // In the last case PICT-1 stands in the record of removed entries and still counts as
        // free, so a removed picture's number can be given out again.
        EXPECT_EQ(NextFreePictureNumber(registry), c.number) << c.name;
    }
}

TEST(CatalogueEdit, AddedEntriesReadBackAsWritten) {
    const struct {
        const char* name;
        std::string id;
        // Built by the functions under test. The name is the file name without its last extension,
        // so sea.view.png gives sea.view. A separator in it becomes a space, as it would otherwise
        // end the field early, and .png stays whole because nothing would be left without the
        // extension.
        std::string text;
        // Spelled out in full, so that a mistake shared by the writing and the reading code cannot
        // cancel itself out.
        std::string stored;
        // The same entry as the host parses it. The empty sixth member has no field in the stored
        // text.
        CatalogueEntry entry;
    } cases[] = {
        {"picture with a thumbnail",
         "PICT-2",
         PictureEntryText(PictureEntryName("/home/u/pics/sea.view.png"), "PICT-2", "PICT-2.bmp",
                          "/opt/t/"),
         "name:sea.view|id:PICT-2|run:tesob|clpar:pictT1.gkv|pic:PICT-2.bmp|dir:/opt/t/",
         {"PICT-2", "sea.view", "tesob", "pictT1.gkv", "PICT-2.bmp", "", "/opt/t/"}},
        {"picture named with the separator",
         "PICT-1",
         PictureEntryText(PictureEntryName("/p/sea|sky.jpg"), "PICT-1", kPictureTilePicture,
                          "/opt/t/"),
         "name:sea sky|id:PICT-1|run:tesob|clpar:pictT1.gkv|pic:pictT1.bmp|dir:/opt/t/",
         {"PICT-1", "sea sky", "tesob", "pictT1.gkv", "pictT1.bmp", "", "/opt/t/"}},
        {"picture file that is all extension",
         "PICT-1",
         PictureEntryText(PictureEntryName("/p/.png"), "PICT-1", kPictureTilePicture, "/t/"),
         "name:.png|id:PICT-1|run:tesob|clpar:pictT1.gkv|pic:pictT1.bmp|dir:/t/",
         {"PICT-1", ".png", "tesob", "pictT1.gkv", "pictT1.bmp", "", "/t/"}},
        {"desktop ring",
         kDesktopEntryId,
         DesktopEntryText("/opt/t/"),
         "name:Desktop|id:DESKTOP-1|run:tesob|clpar:desktop|pic:desktopT1.bmp|dir:/opt/t/",
         {"DESKTOP-1", "Desktop", "tesob", "desktop", "desktopT1.bmp", "", "/opt/t/"}},
    };
    for (const auto& c : cases) {
        FakeRegistry registry;
        // Already present before the entry is added, which puts the new value second. It also
        // shows below that a host value is not counted as a catalogue entry.
        registry.Set(kRegistryKeyPath, "%PATH%", "/opt/t/");
        ASSERT_TRUE(AddCatalogueEntry(registry, c.id, c.text)) << c.name;
        const auto& values = registry.keys[kRegistryKeyPath].values;
        // Guards the access to values[1], and shows that adding an entry leaves no other value
        // behind.
        ASSERT_EQ(values.size(), 2U) << c.name;
        EXPECT_EQ(values[1].name, c.id) << c.name;
        EXPECT_EQ(values[1].text, c.stored) << c.name;
        Catalogue catalogue;
        ASSERT_TRUE(ReadCatalogue(registry, catalogue));
        ASSERT_EQ(catalogue.CatalogueCount(), 1) << c.name;
        EXPECT_EQ(*catalogue.EntryAt(1), c.entry) << c.name;
    }
}

TEST(CatalogueEdit, TheDesktopRingIsOfferedOnlyWhileNoEntryStartsOne) {
    const struct {
        const char* name;
        std::vector<std::string> texts;
        // Decided by the clpar field being exactly desktop. The id does not matter, as MY-RING
        // shows, and neither the word as a name or id nor desktop.gkv as a parameter counts.
        bool hasDesktop;
    } cases[] = {
        {"standard things only", {"name:Clock|id:CLOCK-T1|run:tesob|clpar:clockT1.gkv"}, false},
        {"the ring as added", {DesktopEntryText("/t/")}, true},
        {"a ring under another id", {"name:Icons|id:MY-RING|run:tesob|clpar:desktop"}, true},
        {"the word elsewhere", {"name:desktop|id:desktop|run:tesob|clpar:desktop.gkv"}, false},
    };
    for (const auto& c : cases) {
        Catalogue catalogue;
        for (const std::string& text : c.texts) {
            // Parsed straight from text, so this test needs no registry.
            catalogue.Add(ParseCatalogueEntry(text));
        }
        EXPECT_EQ(HasDesktopEntry(catalogue), c.hasDesktop) << c.name;
    }
}

TEST(CatalogueEdit, RemovalTakesEveryValueOfTheIdAndIsRecordedUntilAddedAgain) {
    FakeRegistry registry;
    const char* key = kRegistryKeyPath;
    registry.Set(key, "%PATH%", "/opt/t/");
    registry.Set(key, "CALC-T1", "name:Calculator|id:CALC-T1|run:tesob");
    registry.Set(key, "PICT-1", "name:a|id:PICT-1|run:tesob");
    // The same id under another value name and with leading spaces. Removal therefore has to go by
    // the id in the text; deleting the value called PICT-1 alone would leave this entry in the
    // catalogue.
    registry.Set(key, "COPY", "  name:a again|id:PICT-1|run:tesob");
    registry.Set(key, "OLD", ";name:a|id:PICT-1|run:tesob");

    ASSERT_TRUE(RemoveCatalogueEntry(registry, "PICT-1"));
    EXPECT_EQ(CatalogueIds(registry), (std::vector<std::string>{"CALC-T1"}));
    EXPECT_TRUE(registry.OpenKey(key, false)->ReadString("OLD").has_value())
        << "a commented-out line is no entry and stays";
    ASSERT_TRUE(RemoveCatalogueEntry(registry, "CALC-T1"));
    // Ids are recorded in order of removal, joined by the separator. PICT-1 appears once although
    // two of its values were deleted.
    EXPECT_EQ(registry.OpenKey(key, false)->ReadString(kRemovedEntriesValue), "PICT-1|CALC-T1");

    EXPECT_FALSE(RemoveCatalogueEntry(registry, "PICT-1")) << "nothing left to remove";
    EXPECT_FALSE(RemoveCatalogueEntry(registry, "")) << "an entry without id is never removed";
    // The two refused removals have added neither a second PICT-1 nor an empty id to the record.
    EXPECT_EQ(registry.OpenKey(key, false)->ReadString(kRemovedEntriesValue), "PICT-1|CALC-T1");

    // Adding an entry takes its id off the record; otherwise it would be listed as removed while
    // standing in the catalogue.
    ASSERT_TRUE(AddCatalogueEntry(registry, "PICT-1", "name:b|id:PICT-1|run:tesob"));
    EXPECT_EQ(registry.OpenKey(key, false)->ReadString(kRemovedEntriesValue), "CALC-T1");
    ASSERT_TRUE(AddCatalogueEntry(registry, "CALC-T1", "name:Calculator|id:CALC-T1|run:tesob"));
    // No value at all, which is different from a value with empty text.
    EXPECT_EQ(registry.OpenKey(key, false)->ReadString(kRemovedEntriesValue), std::nullopt)
        << "an empty record goes";
}

TEST(CatalogueEdit, RemovedStandardThingsStayRemovedWhenTheRunnerStartsAgain) {
    // In the order in which the runner's setup leaves them, since the comparisons below look at
    // order as well as content.
    const std::vector<std::string> standard = {"CALC-T1", "CALEND-T1", "CLOCK-T1", "COMPUTER-T1"};
    const struct {
        const char* name;
        // Taken out through RemoveCatalogueEntry and so recorded, unlike the values in lost, which
        // vanish without a trace.
        std::vector<std::string> removed;
        // Values lost without the menu (a hand edit), after the removals.
        std::vector<std::string> lost;
        // The ids expected after the second start: everything but the recorded removals, whatever
        // was lost in between.
        std::vector<std::string> left;
    } cases[] = {
        {"one", {"CALEND-T1"}, {}, {"CALC-T1", "CLOCK-T1", "COMPUTER-T1"}},
        {"the two the runner looks for", {"CALC-T1", "CLOCK-T1"}, {}, {"CALEND-T1", "COMPUTER-T1"}},
        {"all four", standard, {}, {}},
        {"one, and the two the runner looks for lost",
         {"CALEND-T1"},
         {"CALC-T1", "CLOCK-T1"},
         {"CALC-T1", "CLOCK-T1", "COMPUTER-T1"}},
    };
    for (const auto& c : cases) {
        // Made anew for each case and before the registry store, so that no case sees the removals
        // of an earlier one.
        const platform::test::ScratchEnvironment scratch;
        PlatformRegistryStore registry;
        runner::EnsureInstalledThings("/opt/t/");
        // Makes sure the first start really installed all four; without that, a thing missing at
        // the end would prove nothing.
        ASSERT_EQ(CatalogueIds(registry), standard);
        for (const std::string& id : c.removed) {
            ASSERT_TRUE(RemoveCatalogueEntry(registry, id)) << c.name << ": " << id;
        }
        for (const std::string& id : c.lost) {
            // Deletes the value directly, past RemoveCatalogueEntry, so the record of removed
            // entries does not learn of it.
            ASSERT_TRUE(registry.OpenKey(kRegistryKeyPath, false)->DeleteValue(id));
        }
        // The second start must tell the two kinds of absence apart. In the last case CALC-T1 and
        // CLOCK-T1 are missing but not recorded, so they come back, while the recorded CALEND-T1
        // stays away.
        runner::EnsureInstalledThings("/opt/t/");
        EXPECT_EQ(CatalogueIds(registry), c.left) << c.name;
    }
}

TEST(CatalogueEdit, PictureSettingsAreWhatThePictureThingReadsAndWrites) {
    const struct {
        const char* name;
        int pixelWidth;
        int pixelHeight;
        // The longer side becomes 3 and the other keeps the proportion: 200 by 100 gives 3 by 1.5,
        // and 30 by 120 gives 30 / 120 * 3 = 0.75 by 3. Without a known size there is no
        // proportion to keep, so the plane is a 3 by 3 square.
        float width;
        float height;
    } cases[] = {
        {"wide", 200, 100, 3.0F, 1.5F},
        {"tall", 30, 120, 0.75F, 3.0F},
        {"unknown size", 0, 0, 3.0F, 3.0F},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // One path for all cases; each one replaces the file the case before it wrote.
    const std::string path = folder.path().toStdString() + "/PICT-1.ini";
    for (const auto& c : cases) {
        const std::string text = PictureSettingsText(
            "/home/u/a b.png", PicturePlaneSize(c.pixelWidth, c.pixelHeight), "a b");
        ASSERT_TRUE(platform::ReplaceFileContent(path, text));
        const std::optional<std::vector<std::string>> lines = runner::ReadSettingsFile(path);
        ASSERT_TRUE(lines.has_value());
        // New for each case, so a line missing from the file shows up as a wrong value instead of
        // being hidden by the previous case's settings.
        runner::PictureSettings settings;
        runner::ReadSettingsFileLines(settings, *lines);
        EXPECT_EQ(settings.Picture, "/home/u/a b.png") << c.name;
        EXPECT_FLOAT_EQ(settings.Width, c.width) << c.name;
        EXPECT_FLOAT_EQ(settings.Height, c.height) << c.name;
        EXPECT_EQ(settings.Description, "a b") << c.name;
        EXPECT_EQ(settings.File, "/home/u/a b.png") << c.name << ": a double click opens it";
        std::string written;
        for (const std::string& line : runner::SettingsFileLines(settings)) {
            // The lines come without their endings, so the file's line break is put back before
            // comparing.
            written += line + "\r\n";
        }
        // An exact comparison of the text: field order, number format and line ends must all match
        // what PictureSettingsText wrote.
        EXPECT_EQ(written, text) << c.name << ": the thing saves the same file back";
    }
    // The empty result is the refusal. A caller has to check for it before writing the file.
    EXPECT_EQ(PictureSettingsText("/p/a\nb.png", {3.0F, 3.0F}, "a"), "")
        << "a line break would split the picture's line";
}

}  // namespace
}  // namespace tesmo
