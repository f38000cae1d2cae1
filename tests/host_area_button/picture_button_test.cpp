/*
 * Drives PictureButton with hand-made events and checks its visual state, its click count and how
 * it answers a dialog's keys. The events are delivered synchronously, so a result can be read on
 * the line after each one. The first tests play lists of steps on a button without a parent; the
 * later ones put buttons into a QDialog and send keys to the dialog, to a line edit in it or to
 * the button. Clicks are counted by a lambda connected to the clicked signal.
 */
#include "host/area/button/picture_button.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

namespace tesmo {
namespace {

// Enter and Leave are the pointer crossing the button's border, whereas EnterKey is the Return key
// being pressed.
enum class Action {
    Enter,
    Leave,
    LeftPress,
    LeftRelease,
    RightPress,
    RightRelease,
    FocusIn,
    FocusOut,
    SpaceDown,
    SpaceUp,
    SpaceUpRepeated,
    EnterKey,
};

// One input and the look expected right after it. The point matters only to the pointer entering
// and to mouse buttons; the other actions ignore it. Its default lies inside the button.
struct Step {
    Action action;
    VisualState after;
    QPoint at = QPoint(30, 12);
};

void Send(QObject& receiver, QEvent& event) {
    QCoreApplication::sendEvent(&receiver, &event);
}

void SendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    // Qt reports the buttons still held after the event, so a release lists none. A move sent with
    // NoButton also comes out with nothing held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    Send(widget, event);
}

void SendKey(QObject& receiver, QEvent::Type type, int key,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeated = false) {
    // The text is left empty, so the receiver has to go by the key code. The last argument marks
    // the event as keyboard auto-repeat.
    QKeyEvent event(type, key, modifiers, QString(), repeated);
    Send(receiver, event);
}

// Turns a step into its event. It does not look at step.after, so a caller that cares about the
// look has to compare it with State() itself.
void Do(PictureButton& button, const Step& step) {
    switch (step.action) {
        case Action::Enter: {
            QEnterEvent event(QPointF(step.at), QPointF(step.at),
                              button.mapToGlobal(QPointF(step.at)));
            Send(button, event);
            break;
        }
        case Action::Leave: {
            QEvent event(QEvent::Leave);
            Send(button, event);
            break;
        }
        case Action::LeftPress:
            SendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton, step.at);
            break;
        case Action::LeftRelease:
            SendMouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, step.at);
            break;
        case Action::RightPress:
            SendMouse(button, QEvent::MouseButtonPress, Qt::RightButton, step.at);
            break;
        case Action::RightRelease:
            SendMouse(button, QEvent::MouseButtonRelease, Qt::RightButton, step.at);
            break;
        case Action::FocusIn: {
            // This delivers only the notification. Qt's own record of the focus widget does not
            // change, so code that asks Qt for the focus would not see this button.
            QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
            Send(button, event);
            break;
        }
        case Action::FocusOut: {
            QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
            Send(button, event);
            break;
        }
        case Action::SpaceDown:
            SendKey(button, QEvent::KeyPress, Qt::Key_Space);
            break;
        case Action::SpaceUp:
            SendKey(button, QEvent::KeyRelease, Qt::Key_Space);
            break;
        case Action::SpaceUpRepeated:
            // Some platforms send a release and a press for each repeat of a held key; the flag is
            // what tells such a release from the real one.
            SendKey(button, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
            break;
        case Action::EnterKey:
            SendKey(button, QEvent::KeyPress, Qt::Key_Return);
            break;
    }
}

TEST(PictureButtonStates, MouseAndKeysMoveTheLookAndClickWhereAPushButtonWould) {
    using A = Action;
    using V = VisualState;
    struct Case {
        std::string guards;
        bool hotTrack;
        std::vector<Step> steps;
        int clicks;
    };
    // The button is 75 pixels wide, so x 90 and x -5 are outside. At x 0 a release still counts as
    // a click but not as being over the button, so that case ends with the normal look and one
    // click. The look and the press are separate: after a release outside, the look stays down
    // although the press is over, and coming back then shows over, while coming back with the
    // press still held shows down.
    const Case cases[] = {
        {"pointer over shows the over look", true, {{A::Enter, V::Over}}, 0},
        {"without hot tracking the pointer changes nothing", false, {{A::Enter, V::Normal}}, 0},
        {"press and release inside clicks and shows the over look again",
         true,
         {{A::Enter, V::Over}, {A::LeftPress, V::Down}, {A::LeftRelease, V::Over}},
         1},
        {"without hot tracking a release inside shows the normal look",
         false,
         {{A::Enter, V::Normal}, {A::LeftPress, V::Down}, {A::LeftRelease, V::Normal}},
         1},
        {"release outside does not click and keeps the down look until the pointer leaves",
         true,
         {{A::Enter, V::Over},
          {A::LeftPress, V::Down},
          {A::LeftRelease, V::Down, QPoint(90, 12)},
          {A::Leave, V::Normal}},
         0},
        {"release on the left edge clicks but is not inside enough for the over look",
         true,
         {{A::Enter, V::Over}, {A::LeftPress, V::Down}, {A::LeftRelease, V::Normal, QPoint(0, 12)}},
         1},
        {"leaving while pressed and coming back shows the down look",
         true,
         {{A::Enter, V::Over},
          {A::LeftPress, V::Down},
          {A::Leave, V::Normal},
          {A::Enter, V::Down},
          {A::LeftRelease, V::Over}},
         1},
        {"coming back after a release outside shows the over look",
         true,
         {{A::LeftPress, V::Down},
          {A::LeftRelease, V::Down, QPoint(-5, 12)},
          {A::Leave, V::Normal},
          {A::Enter, V::Over}},
         0},
        {"the right button neither presses nor clicks",
         true,
         {{A::Enter, V::Over}, {A::RightPress, V::Over}, {A::RightRelease, V::Over}},
         0},
        {"losing the focus drops the down look",
         true,
         {{A::FocusIn, V::Normal},
          {A::Enter, V::Over},
          {A::LeftPress, V::Down},
          {A::FocusOut, V::Normal}},
         0},
        {"Space shows the down look while held and clicks when let go",
         true,
         {{A::SpaceDown, V::Down}, {A::SpaceDown, V::Down}, {A::SpaceUp, V::Normal}},
         1},
        {"a held Space's repeated releases do not click",
         true,
         {{A::SpaceDown, V::Down},
          {A::SpaceUpRepeated, V::Down},
          {A::SpaceDown, V::Down},
          {A::SpaceUp, V::Normal}},
         1},
        {"Enter clicks at once", true, {{A::FocusIn, V::Normal}, {A::EnterKey, V::Normal}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        PictureButton button;
        // Hot tracking governs only the over look; the cases without it still show the down look
        // and still click.
        button.SetHotTrack(c.hotTrack);
        int clicks = 0;
        QObject::connect(&button, &PictureButton::clicked, [&clicks] { ++clicks; });
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            Do(button, c.steps[i]);
            // The look is checked after each step, so the step number tells where a sequence first
            // went wrong.
            EXPECT_EQ(button.State(), c.steps[i].after) << "after step " << i;
        }
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(PictureButtonStates, MouseHandlersRunAfterTheButtonHasTakenTheEvent) {
    PictureButton button;
    std::vector<std::string> seen;
    // Builds a handler that notes the button's look at the moment it runs. "press down" can only
    // appear if the button changed its state before calling the handler.
    auto record = [&](const char* name) {
        // The name is captured by value because the parameter is gone once record returns; the
        // list and the button outlive the handlers' use and are captured by reference.
        return [&seen, &button, name](QMouseEvent& event) {
            const char* look = button.State() == VisualState::Down   ? "down"
                               : button.State() == VisualState::Over ? "over"
                                                                     : "normal";
            // Each mouse event below has its own x, from 20 to 24, so an entry in the list can be
            // traced to the event that caused it.
            seen.push_back(std::string(name) + " " + look + " " +
                           std::to_string(event.position().toPoint().x()));
        };
    };
    button.Handlers.Press = record("press");
    button.Handlers.Move = record("move");
    button.Handlers.Release = record("release");
    button.Handlers.DoubleClick = record("double");
    int clicks = 0;
    QObject::connect(&button, &PictureButton::clicked, [&clicks] { ++clicks; });

    // Entering first gives the move something to show: without it the first entry would not read
    // "over".
    Do(button, {Action::Enter, VisualState::Over});
    SendMouse(button, QEvent::MouseMove, Qt::NoButton, QPoint(20, 10));
    SendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(21, 10));
    SendMouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(22, 10));
    // Qt sends a double click in place of the second press. The button has to treat it as a press,
    // or the release that follows would not count as the second click.
    SendMouse(button, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(23, 10));
    SendMouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(24, 10));

    const std::vector<std::string> expected = {"move over 20", "press down 21", "release over 22",
                                               "double down 23", "release over 24"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(clicks, 2) << "a double click is two clicks";
}

struct DialogKeyCase {
    std::string guards;
    bool isDefault;
    bool isCancel;
    bool enabled;
    int key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
};

TEST(PictureButtonDialogKeys, DefaultTakesEnterAndCancelTakesEscapeThatNoControlTook) {
    // Keypad Enter arrives with the keypad modifier and must still count, while Control on Enter
    // and Shift on Escape each rule the key out.
    const DialogKeyCase cases[] = {
        {"Enter clicks the default button", true, false, true, Qt::Key_Return, Qt::NoModifier, 1},
        {"keypad Enter clicks the default button", true, false, true, Qt::Key_Enter,
         Qt::KeypadModifier, 1},
        {"Enter leaves a button that is not the default alone", false, false, true, Qt::Key_Return,
         Qt::NoModifier, 0},
        {"Enter leaves a cancel button alone", false, true, true, Qt::Key_Return, Qt::NoModifier,
         0},
        {"Ctrl+Enter is not the dialog's Enter", true, false, true, Qt::Key_Return,
         Qt::ControlModifier, 0},
        {"a disabled default button does not take Enter", true, false, false, Qt::Key_Return,
         Qt::NoModifier, 0},
        {"Escape clicks the cancel button", false, true, true, Qt::Key_Escape, Qt::NoModifier, 1},
        {"Escape leaves the default button alone", true, false, true, Qt::Key_Escape,
         Qt::NoModifier, 0},
        {"Shift+Escape does not cancel", false, true, true, Qt::Key_Escape, Qt::ShiftModifier, 0},
    };
    for (const DialogKeyCase& c : cases) {
        SCOPED_TRACE(c.guards);
        QDialog dialog;
        // The dialog owns both children and deletes them, so the test must not.
        auto* edit = new QLineEdit(&dialog);
        auto* button = new PictureButton(&dialog);
        // New children both start at (0, 0); moving the button down keeps it off the line edit.
        button->move(0, 40);
        button->SetDefault(c.isDefault);
        button->SetCancel(c.isCancel);
        button->setEnabled(c.enabled);
        int clicks = 0;
        QObject::connect(button, &PictureButton::clicked, [&clicks] { ++clicks; });
        dialog.show();

        // The line edit does not want Enter or Escape, so they go on to the dialog.
        SendKey(*edit, QEvent::KeyPress, c.key, c.modifiers);

        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(PictureButtonDialogKeys, EnterOnAFocusedButtonClicksOnlyThatButtonOnce) {
    QDialog dialog;
    auto* focused = new PictureButton(&dialog);
    auto* byDefault = new PictureButton(&dialog);
    byDefault->move(0, 40);
    byDefault->SetDefault(true);
    int focusedClicks = 0;
    int defaultClicks = 0;
    QObject::connect(focused, &PictureButton::clicked, [&] { ++focusedClicks; });
    QObject::connect(byDefault, &PictureButton::clicked, [&] { ++defaultClicks; });
    dialog.show();
    Do(*focused, {Action::FocusIn, VisualState::Normal});

    // The key has to stop at the focused button. If it were passed on, the dialog would give it to
    // the default button as well and one key press would click twice.
    SendKey(*focused, QEvent::KeyPress, Qt::Key_Return);

    EXPECT_EQ(focusedClicks, 1);
    EXPECT_EQ(defaultClicks, 0);
}

TEST(PictureButtonDialogKeys, ButtonMovedIntoAnotherDialogAnswersThatDialogsKeys) {
    QDialog first;
    QDialog second;
    auto* button = new PictureButton(&first);
    button->SetCancel(true);
    int clicks = 0;
    QObject::connect(button, &PictureButton::clicked, [&clicks] { ++clicks; });
    // The button must give up the first dialog's keys and take on the second's when its parent
    // changes, keeping the cancel setting made earlier.
    button->setParent(&second);
    first.show();
    second.show();
    // Qt hides a widget when its parent changes, and showing the new parent does not undo that, so
    // the button needs its own show().
    button->show();

    // The old dialog is tried first, while the count is still zero, so a click from the wrong
    // dialog cannot be mistaken for the right one.
    SendKey(first, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(clicks, 0) << "the old dialog's Escape is no longer the button's";
    SendKey(second, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(clicks, 1);
}

TEST(PictureButtonDialogKeys, ClickEndsTheDialogWithTheModalResult) {
    struct Case {
        std::string guards;
        // Zero means that a click leaves the dialog alone; the other values become the dialog's
        // result.
        int modalResult;
        bool byEscape;
        bool dialogOpen;
        int dialogResult;
    };
    // QDialog's own answer to Escape is to close with result 0. Expecting 2 in the Escape case
    // therefore shows that the button's click ended the dialog.
    const Case cases[] = {
        {"a mouse click ends the dialog with the result", 7, false, false, 7},
        {"no modal result leaves the dialog open", 0, false, true, 0},
        {"Escape on a cancel button ends the dialog with its result", 2, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        QDialog dialog;
        auto* button = new PictureButton(&dialog);
        button->SetModalResult(c.modalResult);
        button->SetCancel(true);
        dialog.show();
        ASSERT_TRUE(dialog.isVisible());

        if (c.byEscape) {
            SendKey(dialog, QEvent::KeyPress, Qt::Key_Escape);
        } else {
            // The looks named in these two steps are not checked; only the press and the release
            // matter here.
            Do(*button, {Action::LeftPress, VisualState::Down});
            Do(*button, {Action::LeftRelease, VisualState::Over});
        }

        EXPECT_EQ(dialog.isVisible(), c.dialogOpen);
        EXPECT_EQ(dialog.result(), c.dialogResult);
    }
}

TEST(PictureButtonDialogKeys, AltAndTheCaptionsMarkedLetterClicksAnEnabledButton) {
    struct Case {
        std::string guards;
        QString caption;
        bool enabled;
        int clicks;
    };
    const Case cases[] = {
        {"the marked letter clicks", "&Open", true, 1},
        {"a disabled button ignores its letter", "&Open", false, 0},
        {"a caption without a mark has no letter", "Open", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guards);
        QDialog dialog;
        auto* button = new PictureButton(&dialog);
        // The ampersand marks the letter after it, so "&Open" answers to Alt+O and "Open" to no
        // letter.
        button->SetCaption(c.caption);
        button->setEnabled(c.enabled);
        int clicks = 0;
        QObject::connect(button, &PictureButton::clicked, [&clicks] { ++clicks; });
        dialog.show();
        dialog.activateWindow();
        // Shortcuts work only in the active window, and activation arrives later from the window
        // system. The test waits up to five seconds and stops here if it never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, 5000));

        // QTest::keyClick takes the key through Qt's shortcut lookup, which the plain sendEvent in
        // SendKey does not do.
        QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);

        EXPECT_EQ(clicks, c.clicks);
    }
}

}  // namespace
}  // namespace tesmo
