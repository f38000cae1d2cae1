/*
 * Works the configuration dialog through its own controls and checks which changes act at once and
 * which wait for Apply or Ok. Effects show up in three places of the fixture: the settings, the
 * list of calls and the list of option values sent to an owner. An option page goes in as one
 * string through ShowSettingsPage, is edited in the grid and comes out again as a string of
 * values. Tests that use one dialog for several rounds clear the lists between rounds, since the
 * entries would otherwise add up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>

#include "host/config/colour_swatch.h"
#include "host/config/options_grid.h"
#include "host/start/program_dir.h"
#include "tests/host_config/dialog_fixture.h"

namespace tesmo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A page string is a title followed by groups of three: name, value and a number, all split by
// bars. The title reaches the tab only if it is not empty and at least one option follows;
// otherwise the tab keeps its standard text.
TEST_F(DialogTest, SettingsPageFillsTheOptionsTabOrSaysThereAreNone) {
    const struct {
        const char* name;
        const char* page;
        bool gridShown;
        const char* tabText;
    } cases[] = {
        {"title only", "Clock Settings", false, "Object's Settings"},
        {"empty page", "", false, "Object's Settings"},
        {"options", "Clock Settings|Face|none|5|Hands|255|8", true, "Clock Settings"},
        {"options without a title", "|Face|none|5", true, "Object's Settings"},
    };
    auto* pages = Find<QTabWidget>("pages");
    auto* noOptions = Find<QLabel>("noOptionsLabel");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog stays open from case to case, so each page must fully replace the one before
        // it.
        dialog->ShowSettingsPage(3, 1, c.page);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(pages->currentIndex(), 1);
        EXPECT_EQ(pages->tabText(1), c.tabText);
        EXPECT_EQ(dialog->Grid().isVisible(), c.gridShown);
        // Either the grid or the label is visible, never both or neither. isVisible() is also
        // false for anything on a tab that is not current, so this relies on tab 1 having been
        // selected.
        EXPECT_EQ(noOptions->isVisible(), !c.gridShown);
    }
}

TEST_F(DialogTest, OkAppliesOnlyAfterADeferredEdit) {
    const struct {
        const char* name;
        // The edit gets the fixture as its argument because the lambdas capture nothing and need
        // it to find the dialog's controls.
        std::function<void(DialogTest&)> edit;
        bool applies;
    } cases[] = {
        {"no change", [](DialogTest&) {}, false},
        {"an auto-hide box acts at once",
         [](DialogTest& t) { t.Find<QCheckBox>("hideCaptionBox")->click(); }, false},
        {"a demo time acts at once",
         [](DialogTest& t) { Pick(t.Find<QComboBox>("demoSecondsBox"), "20"); }, false},
        {"show hints acts at once",
         [](DialogTest& t) { t.Find<QCheckBox>("demoHintsBox")->click(); }, false},
        {"a background object",
         [](DialogTest& t) { Pick(t.Find<QComboBox>("backgroundShapeBox"), "cube"); }, true},
        {"a skin", [](DialogTest& t) { Pick(t.Find<QComboBox>("skinBox"), "wood"); }, true},
        {"always on top", [](DialogTest& t) { t.Find<QCheckBox>("alwaysOnTopBox")->click(); },
         true},
        {"a click in the option grid", [](DialogTest& t) { t.dialog->Grid().ClickCell(0, 0); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog per case: the changed flag outlives Ok.
        MakeDialog();
        // The page has an owner and an option, so an Ok that applies has a value to send and
        // leaves a trace in sent.
        dialog->ShowSettingsPage(4, 2, "Clock|Face|none|3");
        c.edit(*this);
        // Controls that act at once have already added calls by now. Clearing here leaves only
        // what Ok itself does.
        calls.clear();
        sent.clear();
        dialog->Ok();
        // Ok closes the dialog in each case, whether or not there was something to apply.
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(!sent.empty(), c.applies);
        EXPECT_EQ(!calls.empty(), c.applies);
    }
}

TEST_F(DialogTest, ApplySendsTheOptionValuesInRowOrderToTheOwner) {
    // In a value with choices the first item is the current one and the rest are the list:
    // "b;a;b;c" means b, chosen from a, b and c, and only "b" is sent. Each sent value ends with a
    // bar, the last one included.
    dialog->ShowSettingsPage(7, 3, "Clock|Face|/p/face.bmp|5|Style|b;a;b;c|9|Hands|255|8|Name|x|3");
    // Nothing was edited, yet Apply sends the values; unlike Ok, it does not depend on an earlier
    // change.
    dialog->Apply();
    EXPECT_THAT(sent, ElementsAre(SentValues{7, 3, "/p/face.bmp|b|255|x|"}));
    EXPECT_FALSE(dialog->Dirty());
}

TEST_F(DialogTest, ApplySendsOnlyToAKnownOwnerWhileObjectsAreLoaded) {
    const struct {
        const char* name;
        // An owner of 0 means the page belongs to no object, so there is nobody to send to.
        int owner;
        int forgotten;
        bool loaded;
        bool sends;
    } cases[] = {
        {"owner known", 5, 0, true, true},
        {"another object removed", 5, 6, true, true},
        {"owner removed", 5, 5, true, false},
        {"no object loaded", 5, 0, false, false},
        {"page without an owner", 0, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        objectLoaded = c.loaded;
        dialog->ShowSettingsPage(c.owner, 1, "Clock|Face|none|4");
        // Forgetting an owner other than the page's must leave the page's owner in place; 0 stands
        // for no removal in this table.
        dialog->ForgetOwner(c.forgotten);
        dialog->Apply();
        EXPECT_EQ(sent.size(), c.sends ? 1u : 0u);
    }
}

TEST_F(DialogTest, PickingAChoiceMakesItTheCurrentValueAndKeepsTheChoices) {
    dialog->ShowSettingsPage(2, 0, "Calendar|Style|b;a;b;c|9");
    OptionsGrid& grid = dialog->Grid();
    // Row 0, column 1 is the value cell of the first option; a click there opens the in-cell box.
    grid.ClickCell(0, 1);
    grid.DoubleClickCell(0, 1);
    QComboBox* editor = grid.Editor();
    ASSERT_FALSE(editor->isHidden());
    EXPECT_EQ(editor->currentText(), "b");
    // The value string has four items but the box lists three, because the leading item is the
    // current value and not a choice of its own.
    EXPECT_EQ(editor->count(), 3);
    EXPECT_EQ(editor->itemText(2), "c");

    Pick(editor, "c");
    EXPECT_TRUE(editor->isHidden());
    // Picking replaces only the leading item, so "b;a;b;c" becomes "c;a;b;c" and the choices are
    // still there for the next edit.
    EXPECT_EQ(grid.Options()[0].value, "c;a;b;c");
    dialog->Apply();
    EXPECT_THAT(sent, ElementsAre(SentValues{2, 0, "c|"}));
}

TEST_F(DialogTest, DemoTimeActsWhenPickedAndStaysAfterClose) {
    dialog->ShowFor();
    auto* seconds = Find<QComboBox>("demoSecondsBox");
    Pick(seconds, "45");
    // The box holds seconds while the setting and the timer take milliseconds: 45 becomes 45000.
    EXPECT_THAT(calls, ElementsAre("timer:45000"));
    EXPECT_EQ(settings.DemoTimePerObject, 45000);
    dialog->CloseDialog();
    EXPECT_EQ(settings.DemoTimePerObject, 45000);
    // Closing neither takes the time back nor starts the timer a second time.
    EXPECT_THAT(calls, ElementsAre("timer:45000"));

    // A typed number that was never picked changes nothing.
    calls.clear();
    dialog->ShowFor();
    // setEditText only changes the text shown, without the signal a pick gives, so it stands for
    // typing that was never confirmed.
    seconds->setEditText("33");
    dialog->CloseDialog();
    EXPECT_EQ(settings.DemoTimePerObject, 45000);
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(DialogTest, AutoHideBoxesSetTheirBarAtOnce) {
    const struct {
        const char* box;
        bool Settings::*setting;
        const char* call;
    } cases[] = {
        {"hideCaptionBox", &Settings::HideCaption, "autohide:1:on"},
        {"hideObjectsBarBox", &Settings::HideObjectsBar, "autohide:2:on"},
        {"hideScrollBarsBox", &Settings::HideScrollBars, "autohide:3:on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // Starting from default settings makes ShowFor clear the boxes, so the click turns a box
        // on and does not turn off one left on by an earlier case.
        settings = Settings{};
        calls.clear();
        dialog->ShowFor();
        Find<QCheckBox>(c.box)->click();
        EXPECT_TRUE(settings.*c.setting);
        // The three bools add up to 1 only if the other two boxes' settings were left alone.
        EXPECT_EQ(settings.HideCaption + settings.HideObjectsBar + settings.HideScrollBars, 1);
        EXPECT_THAT(calls, ElementsAre(c.call));
    }
}

TEST_F(DialogTest, EnterInTheTextureBoxAppliesItAtOnce) {
    dialog->ShowFor();
    auto* texture = Find<QComboBox>("textureBox");
    texture->setEditText("/pictures/sky.jpg");
    // The key goes to the line edit inside the combo box, where the keyboard focus would be while
    // typing.
    PressKey(texture->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(settings.BackgroundTexture, "/pictures/sky.jpg");
    EXPECT_THAT(calls, ElementsAre("texture:/pictures/sky.jpg"));
    EXPECT_TRUE(dialog->isVisible()) << "the key must not reach Ok";
    // The texture has been applied already, but the dialog still counts as changed.
    EXPECT_TRUE(dialog->Dirty());
}

TEST_F(DialogTest, KeysActOnTheDialogUnlessAnEditorTakesThem) {
    const struct {
        const char* name;
        // Returns the widget the key goes to.
        std::function<QWidget*(DialogTest&)> focus;
        int key;
        bool staysOpen;
        bool applies;
        // The option's value after the key. It stays "none" except where the key enters text into
        // the cell.
        const char* value = "none";
    } cases[] = {
        {"Enter on a check box is Ok",
         [](DialogTest& t) -> QWidget* { return t.Find<QCheckBox>("hideCaptionBox"); },
         Qt::Key_Return, false, true},
        {"keypad Enter in the grid is Ok",
         [](DialogTest& t) -> QWidget* { return &t.dialog->Grid(); }, Qt::Key_Enter, false, true},
        {"Escape is Close",
         [](DialogTest& t) -> QWidget* { return t.Find<QCheckBox>("hideCaptionBox"); },
         Qt::Key_Escape, false, false},
        {"Enter on the Close button closes",
         [](DialogTest& t) -> QWidget* { return t.Find<QPushButton>("closeButton"); },
         Qt::Key_Return, false, false},
        {"Enter in the in-cell box enters its text",
         [](DialogTest& t) -> QWidget* {
             // Opens the in-cell box and types into it without confirming. Enter must then store
             // the text in the option and go no further: the dialog stays open and nothing is
             // sent.
             t.dialog->Grid().ClickCell(0, 1);
             t.dialog->Grid().Editor()->setEditText("/sounds/tick.wav");
             return t.dialog->Grid().Editor()->lineEdit();
         },
         Qt::Key_Return, true, false, "/sounds/tick.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDialog();
        sent.clear();
        dialog->ShowSettingsPage(1, 0, "Clock|Sound|none|4");
        // Any deferred change, so that Ok has something to apply.
        Pick(Find<QComboBox>("backgroundShapeBox"), "cube");
        PressKey(c.focus(*this), c.key);
        EXPECT_EQ(dialog->isVisible(), c.staysOpen);
        // Escape and the Close button drop the pending change: the dialog goes away with nothing
        // sent.
        EXPECT_EQ(!sent.empty(), c.applies);
        EXPECT_EQ(dialog->Grid().Options()[0].value, c.value);
    }
}

TEST_F(DialogTest, TextTypedInTheInCellBoxCountsOnOk) {
    dialog->ShowSettingsPage(9, 4, "Clock|Sound|none|4");
    dialog->Grid().ClickCell(0, 1);
    // The text is still only in the box when Ok comes. Ok has to move it into the option before it
    // sends the values, or the owner would get "none|".
    dialog->Grid().Editor()->setEditText("/sounds/tick.wav");
    dialog->Ok();
    EXPECT_THAT(sent, ElementsAre(SentValues{9, 4, "/sounds/tick.wav|"}));
}

TEST_F(DialogTest, ClosingHidesTheInCellEditor) {
    // hide() is in the list because it goes past both Ok and CloseDialog; the cleanup has to work
    // for that way out too.
    const std::function<void(ConfigurationDialog&)> closes[] = {
        [](ConfigurationDialog& d) { d.CloseDialog(); },
        [](ConfigurationDialog& d) { d.Ok(); },
        [](ConfigurationDialog& d) { d.hide(); },
    };
    for (const auto& close : closes) {
        dialog->ShowSettingsPage(1, 0, "Clock|Face|none|5");
        dialog->Grid().ClickCell(0, 1);
        ASSERT_FALSE(dialog->Grid().Editor()->isHidden());
        ASSERT_FALSE(dialog->Grid().BrowseButton()->isHidden());
        close(*dialog);
        // isHidden() is asked because it tells whether the editor itself was hidden. isVisible()
        // would be false merely because the dialog is closed, and so would prove nothing.
        EXPECT_TRUE(dialog->Grid().Editor()->isHidden());
        EXPECT_TRUE(dialog->Grid().BrowseButton()->isHidden());
    }
}

TEST_F(DialogTest, ShowingFillsTheControlsFromTheSettings) {
    const struct {
        int shape;
        const char* shapeText;
    } shapes[] = {{0, "none"}, {1, "cube"}, {2, "sphere"}, {3, "cylinder"}};
    settings.DemoTimePerObject = 45000;
    // Turning this off has to select the button for the current object, and clear the one for all
    // objects.
    settings.DemoChangesObjects = false;
    settings.DemoHints = false;
    settings.HideObjectsBar = true;
    settings.SkinName = "metal";
    settings.BackgroundTexture = "Randomize";
    // The lowest byte is red, so 0x0000FF is pure red and not blue; the swatch must show
    // QColor(255, 0, 0).
    settings.BackgroundColour = 0x0000FF;
    onTop = true;
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.shapeText);
        settings.BackgroundShape = s.shape;
        // The dialog is shown again without being closed, so ShowFor has to refill the controls on
        // an open dialog too.
        dialog->ShowFor();
        EXPECT_EQ(Find<QComboBox>("backgroundShapeBox")->currentText(), s.shapeText);
    }
    EXPECT_EQ(Find<QTabWidget>("pages")->currentIndex(), 0);
    EXPECT_EQ(Find<QComboBox>("demoSecondsBox")->currentText(), "45");
    EXPECT_TRUE(Find<QRadioButton>("currentObjectButton")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("allObjectsButton")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("demoHintsBox")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("hideCaptionBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("hideObjectsBarBox")->isChecked());
    EXPECT_EQ(Find<QComboBox>("skinBox")->currentText(), "metal");
    EXPECT_EQ(Find<QComboBox>("textureBox")->currentText(), "Randomize");
    EXPECT_EQ(Find<ColourSwatch>("backgroundSwatch")->Colour(), QColor(255, 0, 0));
    EXPECT_TRUE(Find<QCheckBox>("alwaysOnTopBox")->isChecked());
    EXPECT_THAT(calls, IsEmpty()) << "filling the controls applies nothing";
}

TEST_F(DialogTest, ApplyHandsTheDeferredSettingsToTheHost) {
    settings.BackgroundShape = 0;
    dialog->ShowFor();
    // The answer is set before the click because the swatch asks for a colour while the click is
    // being handled.
    colourAnswer = QColor(0, 128, 255);
    Find<ColourSwatch>("backgroundSwatch")->click();
    Pick(Find<QComboBox>("backgroundShapeBox"), "sphere");
    // Without Enter the typed texture waits for Apply, in contrast to the test that presses Return
    // in this box.
    Find<QComboBox>("textureBox")->setEditText("Desktop Wallpaper");
    Pick(Find<QComboBox>("skinBox"), "wood");
    Find<QCheckBox>("alwaysOnTopBox")->click();
    EXPECT_THAT(calls, IsEmpty()) << "nothing of this acts before Apply";
    dialog->Apply();
    // Red goes into the lowest byte and blue into the highest: (0, 128, 255) becomes 0xFF8000.
    EXPECT_EQ(settings.BackgroundColour, 0xFF8000);
    EXPECT_EQ(settings.BackgroundShape, 2);
    EXPECT_EQ(settings.BackgroundTexture, "Desktop Wallpaper");
    // ElementsAre also fixes the order: background first, then texture, skin and the on-top
    // setting.
    EXPECT_THAT(calls,
                ElementsAre("background", "texture:Desktop Wallpaper", "skin:wood", "ontop:on"));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DialogTest, CancelledMainChoosersChangeNothing) {
    settings.BackgroundColour = 0x123456;
    settings.BackgroundTexture = "none";
    dialog->ShowFor();
    // An empty optional plays the part of a chooser that was cancelled.
    colourAnswer = std::nullopt;
    pictureAnswer = std::nullopt;
    Find<ColourSwatch>("backgroundSwatch")->click();
    Find<QPushButton>("textureBrowseButton")->click();
    // Shows that both choosers were really opened; otherwise the checks for no change would pass
    // without testing anything.
    EXPECT_EQ(initialColours.size(), 1u);
    EXPECT_EQ(pictureChoosers, 1);
    // 0x123456 holds red 0x56 in its lowest byte, then green 0x34 and blue 0x12.
    EXPECT_EQ(Find<ColourSwatch>("backgroundSwatch")->Colour(), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(Find<QComboBox>("textureBox")->currentText(), "none");
    EXPECT_FALSE(dialog->Dirty());
    EXPECT_THAT(calls, IsEmpty());

    // Accepted, the picture is applied as Enter in the box applies it.
    pictureAnswer = "/pictures/sea.png";
    Find<QPushButton>("textureBrowseButton")->click();
    EXPECT_EQ(settings.BackgroundTexture, "/pictures/sea.png");
    EXPECT_THAT(calls, ElementsAre("texture:/pictures/sea.png"));
}

TEST_F(DialogTest, DefaultSkinListHoldsTheFoldersBesideTheChosenSkin) {
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    QDir folder(program.path());
    // Created out of alphabetical order, so the checks on the first and last entries show that the
    // list is sorted.
    for (const char* skin : {"silver", "default", "night"}) {
        ASSERT_TRUE(folder.mkpath(QString("skins/") + skin));
    }
    Settings own;
    own.SkinName = "night";
    // The chosen skin's own folder, with a slash at the end. The list has to come from the folder
    // above it, whose three subfolders are the skins.
    own.SkinDir = program.path().toStdString() + "/skins/night/";
    // With empty hooks the dialog has to find the skins by itself. The settings are declared
    // first, so they outlive the dialog that works on them.
    ConfigurationDialog withDefaults(own, ConfigurationHooks{});
    withDefaults.ShowFor();
    auto* list = withDefaults.findChild<QComboBox*>("skinBox");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), "default");
    EXPECT_EQ(list->itemText(2), "silver");
    EXPECT_EQ(list->currentText(), "night");
    withDefaults.CloseDialog();
}

TEST_F(DialogTest, DraggingTheTitleBarMovesTheDialog) {
    dialog->ShowFor();
    dialog->move(200, 150);
    // Finds the title bar by position, as the child lying under a point near the top edge.
    QWidget* bar = dialog->childAt(100, 8);
    ASSERT_NE(bar, nullptr);
    const QPoint press(100, 8);
    const auto send = [bar](QEvent::Type type, QPoint at, Qt::MouseButton button,
                            Qt::MouseButtons buttons) {
        // The point is relative to the bar, and the global position is worked out from where the
        // bar is at that moment, so it follows the dialog as it moves.
        QMouseEvent event(type, QPointF(at), QPointF(bar->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    send(QEvent::MouseButtonPress, bar->mapFrom(dialog.get(), press), Qt::LeftButton,
         Qt::LeftButton);
    send(QEvent::MouseMove, bar->mapFrom(dialog.get(), press) + QPoint(30, -20), Qt::NoButton,
         Qt::LeftButton);
    // The dialog moves by as much as the pointer did: (200 + 30, 150 - 20) is (230, 130).
    EXPECT_EQ(dialog->pos(), QPoint(230, 130));
    send(QEvent::MouseButtonRelease, bar->mapFrom(dialog.get(), press), Qt::LeftButton,
         Qt::NoButton);
    // After the release a move drags nothing.
    send(QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(dialog->pos(), QPoint(230, 130));
}

TEST_F(DialogTest, EveryTabNameFitsAndTheDialogKeepsItsMinimumSize) {
    dialog->ShowFor();
    auto* pages = Find<QTabWidget>("pages");
    QTabBar* tabs = pages->tabBar();
    // If the tabs wanted more room than the widget has, Qt would add scroll arrows or shorten the
    // names.
    EXPECT_LE(tabs->sizeHint().width(), pages->width());
    for (int i = 0; i < tabs->count(); ++i) {
        // Measured with the tab bar's own font, so the check holds for whatever font the machine
        // uses.
        EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
            << tabs->tabText(i).toStdString();
    }
    EXPECT_GE(dialog->width(), 340);
    EXPECT_EQ(dialog->height(), 342);
    // The bottom row stays inside the window.
    EXPECT_LE(Find<QPushButton>("closeButton")->geometry().bottom(), dialog->height() - 1);
}

}  // namespace
}  // namespace tesmo
