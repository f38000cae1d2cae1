/*
 * Drives the options grid through the dialog: each test loads a settings page from a text, clicks
 * cells or the "..." button, then checks painted pixels, cell values or what the fixture's
 * recorders caught. A page is a title followed by name|value|kind triples, one per grid row. The
 * tests loop over cases on one dialog, so loading the next page has to replace the row, editor and
 * button of the case before.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>

#include <functional>

#include "host/config/options_grid.h"
#include "tests/host_config/dialog_fixture.h"

namespace tesmo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The centre pixel of a value cell as the grid paints it.
QColor ValueCellCentre(OptionsGrid& grid, int row) {
    // visualRect answers in viewport coordinates, so the viewport is grabbed rather than the whole
    // grid, whose picture would also hold the header and shift the rows.
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(row, 1));
    return image.pixelColor(cell.center());
}

// The number holds red in its lowest byte and blue in its third: 255 is 0x0000FF and shows red,
// 16711680 is 0xFF0000 and shows blue. Spaces around the number are accepted, but a text that only
// starts with digits counts as no number.
TEST_F(DialogTest, ColourCellsShowTheirColourAndOtherTextsShowNoSwatch) {
    const struct {
        const char* value;
        QColor centre;
    } cases[] = {
        {"255", QColor(255, 0, 0)},
        {"16711680", QColor(0, 0, 255)},
        {" 65280 ", QColor(0, 255, 0)},
        // Not a number: no swatch, the value cell's own colour shows.
        {"red", QColor(0xFB, 0xFA, 0xEE)},
        {"", QColor(0xFB, 0xFA, 0xEE)},
        {"12abc", QColor(0xFB, 0xFA, 0xEE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        dialog->ShowSettingsPage(1, 0, std::string("Clock|N|") + c.value + "|8");
        EXPECT_EQ(ValueCellCentre(dialog->Grid(), 0), c.centre);
    }
}

TEST_F(DialogTest, GridPaintsHeaderNamesAndValuesInTheirColours) {
    dialog->ShowSettingsPage(1, 0, "Clock|N|v|3");
    OptionsGrid& grid = dialog->Grid();
    const QImage cells = grid.viewport()->grab().toImage();
    const QRect name = grid.visualRect(grid.model()->index(0, 0));
    const QRect value = grid.visualRect(grid.model()->index(0, 1));
    // Right ends of the cells, away from their short texts.
    EXPECT_EQ(cells.pixelColor(name.right() - 4, name.center().y()), QColor(0xF5, 0xF3, 0xD8));
    EXPECT_EQ(cells.pixelColor(value.right() - 4, value.center().y()), QColor(0xFB, 0xFA, 0xEE));
    const QImage header = grid.horizontalHeader()->grab().toImage();
    EXPECT_EQ(header.pixelColor(4, 4), QColor(0xE8, 0xDA, 0xB5));
}

// What the grid does with a chooser's answer, for each kind that opens one.
TEST_F(DialogTest, GridChoosersSetTheCellOnlyWhenAccepted) {
    enum Chooser { Colour, File, Picture };
    const struct {
        const char* name;
        const char* option;  // name|value|kind
        std::function<void(OptionsGrid&)> act;
        Chooser chooser;
        const char* accepted;  // the cell after an accepted answer
    } cases[] = {
        {"colour click", "C|255|8", [](OptionsGrid& g) { g.ClickCell(0, 1); }, Colour, "16744448"},
        {"colour click on a text that is no number", "C|blue|8",
         [](OptionsGrid& g) { g.ClickCell(0, 1); }, Colour, "16744448"},
        {"file double click", "F|none|4", [](OptionsGrid& g) { g.DoubleClickCell(0, 0); }, File,
         "/home/u/chosen.png"},
        {"file ...", "F|none|4",
         [](OptionsGrid& g) {
             // The click on the value cell brings up the "..." button for this row, so it has to
             // come first.
             g.ClickCell(0, 1);
             g.BrowseButton()->click();
         },
         File, "/home/u/chosen.png"},
        {"view double click", "V|none|7", [](OptionsGrid& g) { g.DoubleClickCell(0, 0); }, File,
         "/home/u/chosen.png"},
        {"picture ...", "P|none|5",
         [](OptionsGrid& g) {
             g.ClickCell(0, 1);
             g.BrowseButton()->click();
         },
         Picture, "/home/u/chosen.png"},
    };
    for (const bool accept : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (accept ? " accepted" : " cancelled"));
            // Red 0, green 128 and blue 255 make 128 * 256 + 255 * 65536 = 16744448, the text the
            // colour cases expect in the cell.
            colourAnswer = accept ? std::optional<QColor>(QColor(0, 128, 255)) : std::nullopt;
            fileAnswer = accept ? std::optional<QString>("/home/u/chosen.png") : std::nullopt;
            // Both choosers give the same path, so the cell's text cannot tell which one was
            // opened; only the recorders checked below do.
            pictureAnswer = fileAnswer;
            // One fixture serves all the cases, and the checks below count the calls of a single
            // case.
            initialColours.clear();
            fileFilters.clear();
            pictureChoosers = 0;
            const std::string page = std::string("Clock|") + c.option;
            dialog->ShowSettingsPage(1, 0, page);
            // Read back from the grid after loading, so a cancelled chooser is compared with what
            // the grid held just before the action.
            const std::string before = dialog->Grid().Options()[0].value;
            c.act(dialog->Grid());
            EXPECT_EQ(initialColours.size(), c.chooser == Colour ? 1u : 0u);
            EXPECT_EQ(fileFilters.size(), c.chooser == File ? 1u : 0u);
            EXPECT_EQ(pictureChoosers, c.chooser == Picture ? 1 : 0);
            EXPECT_EQ(dialog->Grid().Options()[0].value, accept ? c.accepted : before);
        }
    }
}

// The click goes to the name column here, which opens the chooser just as the value column does.
TEST_F(DialogTest, ColourChooserStartsAtTheCellsColourOrBlack) {
    const struct {
        const char* value;
        QColor initial;
    } cases[] = {{"255", QColor(255, 0, 0)}, {"not a colour", QColor(0, 0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        initialColours.clear();
        dialog->ShowSettingsPage(1, 0, std::string("Clock|C|") + c.value + "|8");
        dialog->Grid().ClickCell(0, 0);
        EXPECT_THAT(initialColours, ElementsAre(c.initial));
    }
}

// The plain file row is opened before and after the view row. The third call is expected to carry
// the view's filter although its row is of kind 4, so the result depends on this order and on all
// three double clicks reaching the same grid.
TEST_F(DialogTest, ViewFilterStaysWithTheFileChooser) {
    fileAnswer = std::nullopt;
    dialog->ShowSettingsPage(1, 0, "Desk|File|none|4|View|none|7");
    OptionsGrid& grid = dialog->Grid();
    grid.DoubleClickCell(0, 0);
    grid.DoubleClickCell(1, 0);
    grid.DoubleClickCell(0, 0);
    EXPECT_THAT(fileFilters, ElementsAre("", kViewFileFilter, kViewFileFilter));
}

TEST_F(DialogTest, PathEditorOffersTheSpecialNamesAndKindsWithoutEditingShowNone) {
    // Kinds 4, 5 and 7 get the editor and the button on a click, and kind 9 gets the editor alone,
    // on a double click only. The first text case follows one that left both showing, so it also
    // checks that a new page hides them.
    const struct {
        const char* option;
        bool click;  // else a double click
        bool editor;
        bool browse;
    } cases[] = {
        {"F|x.wav|4", true, true, true},   {"P|x.bmp|5", true, true, true},
        {"V|x.txt|7", true, true, true},   {"T|text|3", true, false, false},
        {"T|text|3", false, false, false}, {"C|b;a;b|9", true, false, false},
        {"C|b;a;b|9", false, true, false}, {"N|12|2", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + (c.click ? " click" : " double click"));
        fileAnswer = std::nullopt;
        dialog->ShowSettingsPage(1, 0, std::string("Clock|") + c.option);
        OptionsGrid& grid = dialog->Grid();
        if (c.click) {
            grid.ClickCell(0, 1);
        } else {
            grid.DoubleClickCell(0, 0);
        }
        // isHidden tells the widget's own state, whereas isVisible would also be false while a
        // parent window is not shown.
        EXPECT_EQ(!grid.Editor()->isHidden(), c.editor);
        EXPECT_EQ(!grid.BrowseButton()->isHidden(), c.browse);
        if (c.browse) {
            EXPECT_EQ(grid.Editor()->count(), 3);
            EXPECT_EQ(grid.Editor()->itemText(1), "Desktop Wallpaper");
            EXPECT_EQ(grid.Editor()->currentText().toStdString(), grid.Options()[0].value);
            // The "..." sits right of the value cell, inside the grid.
            EXPECT_LE(grid.BrowseButton()->geometry().right(), grid.viewport()->width() - 1);
        }
    }
}

}  // namespace
}  // namespace tesmo
