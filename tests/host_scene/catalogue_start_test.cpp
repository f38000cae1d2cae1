// Starting a catalogue entry's program: folders, program path, command line,
// and the missing-program message, with a fake program starter.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/scene/catalogue/catalogue_start.h"
#include "tests/host_start/temp_folder.h"

namespace tesmo {
namespace {

// Runs StartCatalogueEntry against a starter whose callbacks only take notes, so the chosen
// folder, the command line, the message and the outcome can be compared without launching a
// program. The tests build a catalogue from entry texts, start an entry by its id, and hold the
// returned CatalogueStart against what was noted. The last test fills in only the program folder,
// the start and the message callbacks. It therefore changes the real current directory of the test
// process and has to put it back.
struct Recorded {
    std::vector<std::string> folders;
    std::vector<std::string> messages;                        // text, caption
    std::vector<std::pair<std::string, std::string>> starts;  // command line, folder
    int cleared = 0;
};

// The lambdas keep r by reference, so the record must outlive the returned starter. The file set
// is copied into fileExists, so a temporary set will do. Its paths are compared character for
// character: a folder joined with a doubled slash would count as a missing file.
CatalogueStarter FakeStarter(Recorded& r, std::set<std::string> files, bool startWorks = true) {
    CatalogueStarter s;
    s.programDir = "/prog/";
    s.changeDirectory = [&r](const std::string& f) {
        r.folders.push_back(f);
        return true;
    };
    s.fileExists = [files](const std::string& p) { return files.contains(p); };
    s.showMessage = [&r](const std::string& text, const std::string& caption,
                         platform::MessageBoxButtons b, platform::MessageBoxIcon icon) {
        // The buttons and the icon are checked here, at each message, so that the tests need to
        // compare only text and caption.
        EXPECT_EQ(b, platform::MessageBoxButtons::Ok);
        EXPECT_EQ(icon, platform::MessageBoxIcon::Error);
        r.messages.push_back(text + "|" + caption);
        return platform::MessageBoxAnswer::Ok;
    };
    s.clearCurrentEntry = [&r] { ++r.cleared; };
    s.startProgram = [&r, startWorks](const std::string& line, const std::string& folder) {
        r.starts.push_back({line, folder});
        return startWorks;
    };
    return s;
}

// Entries are numbered from 1 in the order of the texts, which is what the entryNumber checks rely
// on.
Catalogue Entries(const std::vector<std::string>& texts) {
    Catalogue c;
    for (const std::string& t : texts) {
        c.Add(ParseCatalogueEntry(t));
    }
    return c;
}

TEST(CatalogueStart, Paths) {
    // Long enough to pass the limit by itself: "/T/tesob " takes 9 characters, so the cut to 255
    // leaves 246 of the 300 letters.
    const std::string longPar(300, 'p');
    const struct {
        const char* name;
        std::string entry;
        std::string file;  // the one program file that exists
        std::string folder;
        // The blank after the program stays even when the entry has no clpar, as in the third
        // case. Quotes go round the program path alone and not round the parameters.
        std::string commandLine;
    } cases[] = {
        {"EntryFolder", "name:Calculator|id:X|run:tesob|clpar:calcT1.gkv|pic:c.bmp|dir:/T",
         "/T/tesob", "/T/", "/T/tesob calcT1.gkv"},
        {"EmptyFolderMeansProgramFolder", "name:Calculator|id:X|run:tesob|clpar:calcT1.gkv|dir:",
         "/prog/tesob", "/prog/", "/prog/tesob calcT1.gkv"},
        {"ProgramWithFolderPartIsTakenAsIs", "n|r|id:X|run:/usr/lib/t/tesob|dir:/T",
         "/usr/lib/t/tesob", "/T/", "/usr/lib/t/tesob "},
        {"ProgramPathWithBlankIsQuoted", "n|r|id:X|run:tesob|clpar:m.gkv|dir:/my things",
         "/my things/tesob", "/my things/", "\"/my things/tesob\" m.gkv"},
        {"CommandLineIsCutTo255", "n|r|id:X|run:tesob|dir:/T|clpar:" + longPar, "/T/tesob", "/T/",
         ("/T/tesob " + longPar).substr(0, 255)},
    };
    for (const auto& c : cases) {
        Recorded r;
        // The other entry comes first so that X is number 2. Taking the first entry, or counting
        // from 0, would then fail.
        const Catalogue catalogue = Entries({"a|b|id:OTHER", c.entry});
        const CatalogueStart s = StartCatalogueEntry(catalogue, "X", FakeStarter(r, {c.file}));
        EXPECT_EQ(s.outcome, CatalogueStartOutcome::Started) << c.name;
        EXPECT_EQ(s.entryNumber, 2) << c.name;
        EXPECT_EQ(s.workingFolder, c.folder) << c.name;
        // Comparing the whole list also proves that the folder is changed exactly once.
        EXPECT_EQ(r.folders, std::vector<std::string>{c.folder}) << c.name;
        ASSERT_EQ(r.starts.size(), 1u) << c.name;
        EXPECT_EQ(r.starts[0].first, c.commandLine) << c.name;
        EXPECT_EQ(r.starts[0].second, c.folder) << c.name;
        EXPECT_TRUE(r.messages.empty()) << c.name;
        EXPECT_EQ(r.cleared, 0) << c.name;
    }
}

TEST(CatalogueStart, MissingProgramIsReportedAndNothingStarts) {
    Recorded r;
    const Catalogue catalogue = Entries({"n|r|id:X|run:tesob|dir:/T"});
    // The program exists in the program folder but not in the entry's own /T, so this also shows
    // that an entry with a folder does not fall back to the program folder.
    const CatalogueStart s = StartCatalogueEntry(catalogue, "X", FakeStarter(r, {"/prog/tesob"}));
    EXPECT_EQ(s.outcome, CatalogueStartOutcome::ProgramMissing);
    EXPECT_EQ(r.messages, std::vector<std::string>{"File not found /T/tesob|Error"});
    // The current entry is cleared once when the program is missing; a successful start leaves it
    // alone.
    EXPECT_EQ(r.cleared, 1);
    EXPECT_TRUE(r.starts.empty());
}

TEST(CatalogueStart, UnknownOrDifferentlyCasedIdDoesNothing) {
    // The empty id is unknown here because the only entry has an id. FindById("") does find an
    // entry that has none.
    for (const char* id : {"Y", "x", ""}) {
        Recorded r;
        const Catalogue catalogue = Entries({"n|r|id:X|run:tesob"});
        const CatalogueStart s =
            StartCatalogueEntry(catalogue, id, FakeStarter(r, {"/prog/tesob"}));
        EXPECT_EQ(s.outcome, CatalogueStartOutcome::UnknownId) << id;
        EXPECT_EQ(s.entryNumber, 0) << id;
        EXPECT_TRUE(r.folders.empty() && r.messages.empty() && r.starts.empty()) << id;
    }
}

TEST(CatalogueStart, FailedStartIsNotStarted) {
    Recorded r;
    const Catalogue catalogue = Entries({"n|r|id:X|run:tesob"});
    const CatalogueStart s =
        StartCatalogueEntry(catalogue, "X", FakeStarter(r, {"/prog/tesob"}, false));
    EXPECT_EQ(s.outcome, CatalogueStartOutcome::StartFailed);
    // The file exists, so the starter was really asked, and a refusal is not tried again.
    EXPECT_EQ(r.starts.size(), 1u);
}

TEST(CatalogueStart, RealFolderBecomesCurrentDirectory) {
    testing::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    folder.Write("tesob", "#!/bin/sh\n");
    const std::filesystem::path before = std::filesystem::current_path();
    const Catalogue catalogue =
        Entries({"n|r|id:X|run:tesob|clpar:m.gkv|dir:" + folder.Path(), "n|r|id:Y|run:none"});
    // changeDirectory and fileExists keep their defaults, which work on the real file system: the
    // test depends on the file written above and on the process's current directory.
    CatalogueStarter starter;
    starter.programDir = folder.Path();
    std::string started;
    starter.startProgram = [&started](const std::string& line, const std::string&) {
        started = line;
        return true;
    };
    int shown = 0;
    starter.showMessage = [&shown](const std::string&, const std::string&,
                                   platform::MessageBoxButtons, platform::MessageBoxIcon) {
        ++shown;
        return platform::MessageBoxAnswer::Ok;
    };
    EXPECT_EQ(StartCatalogueEntry(catalogue, "X", starter).outcome, CatalogueStartOutcome::Started);
    const std::filesystem::path now = std::filesystem::current_path();
    // Restored before the checks, so that the later steps do not run from inside the temporary
    // folder. The folder reached is compared with equivalent() because the two paths may be
    // spelled differently, for instance by a closing slash.
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::equivalent(now, folder.Path()));
    EXPECT_EQ(started, folder.Path() + "tesob m.gkv");

    // Entry Y has no folder of its own, so it is looked for in programDir, where no file "none"
    // was written. The single message counted below also proves that the start of X showed none.
    EXPECT_EQ(StartCatalogueEntry(catalogue, "Y", starter).outcome,
              CatalogueStartOutcome::ProgramMissing);
    std::filesystem::current_path(before);
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace tesmo
