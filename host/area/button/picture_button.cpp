/*
 * A push button widget that turns pointer, focus and key events into one of three visual states
 * and into clicks. Input handlers change the state through SetState, which asks for a repaint;
 * paintEvent then draws what RenderFace makes of the stored look. Mouse, Space, Enter, accelerator
 * and dialog keys all end in Click, which closes a surrounding dialog if a modal result is set and
 * then emits clicked. For the Default and Cancel roles the button filters the key events of its
 * window, and it renews that filter when it is reparented or shown.
 */
#include "host/area/button/picture_button.h"

#include <QDialog>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace tesmo {
namespace {

constexpr WindowsColour kWhite = 16777215;
constexpr QSize kDefaultSize(75, 25);

bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

PictureButton::PictureButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button held reach the mouse handlers too.
    setMouseTracking(true);
    // Qt then does not erase the background before painting, which is fine because RenderFace
    // covers the whole widget with opaque pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kDefaultSize);
    // The scheme has to come first, because a Neo scheme writes the Grad colours that the next
    // lines replace. They are set directly and not through SetColour, so the scheme still reads
    // NeoDesert and not Custom.
    SetColourScheme(ButtonColourScheme::NeoDesert);
    look_.Colours.Over.Grad = kWhite;
    look_.Colours.Down.Grad = kWhite;
    look_.Colours.Disabled.Grad = kWhite;
    WatchWindowKeys();
}

PictureButton::~PictureButton() = default;

QSize PictureButton::sizeHint() const {
    return kDefaultSize;
}

void PictureButton::SetCaption(const QString& caption) {
    look_.Caption = caption;
    // Reads the caption just stored, so it must follow the assignment.
    GrabAccelerator();
    update();
}

void PictureButton::SetColourScheme(ButtonColourScheme scheme) {
    scheme_ = scheme;
    // Choosing Custom only records the name; the colours and the gradient switch stay as the last
    // scheme or setter left them.
    if (scheme == ButtonColourScheme::Custom) {
        return;
    }
    ApplyColourScheme(scheme, look_.Colours);
    look_.Gradient = SchemeHasGradient(scheme);
    update();
}

// Takes the state and the field as member pointers, so the one-line setters below share this body.
// Changing a single colour makes the scheme Custom, even when the new colour equals the old one.
void PictureButton::SetColour(StateColours ButtonColours::*set, WindowsColour StateColours::*field,
                              WindowsColour colour) {
    (look_.Colours.*set).*field = colour;
    scheme_ = ButtonColourScheme::Custom;
    update();
}

void PictureButton::SetFaceColour(WindowsColour c) {
    SetColour(&ButtonColours::Normal, &StateColours::Face, c);
}
void PictureButton::SetGradColour(WindowsColour c) {
    SetColour(&ButtonColours::Normal, &StateColours::Grad, c);
}
void PictureButton::SetDarkColour(WindowsColour c) {
    SetColour(&ButtonColours::Normal, &StateColours::Dark, c);
}
void PictureButton::SetLightColour(WindowsColour c) {
    SetColour(&ButtonColours::Normal, &StateColours::Light, c);
}
void PictureButton::SetBorderColour(WindowsColour c) {
    SetColour(&ButtonColours::Normal, &StateColours::Border, c);
}
void PictureButton::SetTextColour(WindowsColour c) {
    SetColour(&ButtonColours::Normal, &StateColours::Text, c);
}

void PictureButton::SetOverFaceColour(WindowsColour c) {
    SetColour(&ButtonColours::Over, &StateColours::Face, c);
}
void PictureButton::SetOverGradColour(WindowsColour c) {
    SetColour(&ButtonColours::Over, &StateColours::Grad, c);
}
void PictureButton::SetOverDarkColour(WindowsColour c) {
    SetColour(&ButtonColours::Over, &StateColours::Dark, c);
}
void PictureButton::SetOverLightColour(WindowsColour c) {
    SetColour(&ButtonColours::Over, &StateColours::Light, c);
}
void PictureButton::SetOverBorderColour(WindowsColour c) {
    SetColour(&ButtonColours::Over, &StateColours::Border, c);
}
void PictureButton::SetOverTextColour(WindowsColour c) {
    SetColour(&ButtonColours::Over, &StateColours::Text, c);
}

void PictureButton::SetDownFaceColour(WindowsColour c) {
    SetColour(&ButtonColours::Down, &StateColours::Face, c);
}
void PictureButton::SetDownGradColour(WindowsColour c) {
    SetColour(&ButtonColours::Down, &StateColours::Grad, c);
}
void PictureButton::SetDownDarkColour(WindowsColour c) {
    SetColour(&ButtonColours::Down, &StateColours::Dark, c);
}
void PictureButton::SetDownLightColour(WindowsColour c) {
    SetColour(&ButtonColours::Down, &StateColours::Light, c);
}
void PictureButton::SetDownBorderColour(WindowsColour c) {
    SetColour(&ButtonColours::Down, &StateColours::Border, c);
}
void PictureButton::SetDownTextColour(WindowsColour c) {
    SetColour(&ButtonColours::Down, &StateColours::Text, c);
}

void PictureButton::SetDisabledFaceColour(WindowsColour c) {
    SetColour(&ButtonColours::Disabled, &StateColours::Face, c);
}
void PictureButton::SetDisabledGradColour(WindowsColour c) {
    SetColour(&ButtonColours::Disabled, &StateColours::Grad, c);
}
void PictureButton::SetDisabledDarkColour(WindowsColour c) {
    SetColour(&ButtonColours::Disabled, &StateColours::Dark, c);
}
void PictureButton::SetDisabledLightColour(WindowsColour c) {
    SetColour(&ButtonColours::Disabled, &StateColours::Light, c);
}
void PictureButton::SetDisabledBorderColour(WindowsColour c) {
    SetColour(&ButtonColours::Disabled, &StateColours::Border, c);
}
void PictureButton::SetDisabledTextColour(WindowsColour c) {
    SetColour(&ButtonColours::Disabled, &StateColours::Text, c);
}

// FocusRect belongs to the whole button and not to a state, so SetColour cannot reach it and its
// steps are repeated here.
void PictureButton::SetFocusRectColour(WindowsColour c) {
    look_.Colours.FocusRect = c;
    scheme_ = ButtonColourScheme::Custom;
    update();
}

void PictureButton::SetCtl3D(bool on) {
    ctl3D_ = on;
    update();
}

void PictureButton::SetGradient(bool on) {
    look_.Gradient = on;
    update();
}

void PictureButton::SetLayout(GlyphLayout layout) {
    look_.Layout = layout;
    update();
}

void PictureButton::SetSpacing(int spacing) {
    look_.Spacing = spacing;
    update();
}

void PictureButton::SetTransparentGlyph(bool on) {
    look_.TransparentGlyph = on;
    update();
}

// QImage shares its pixels until either side writes, so these are copies
// the caller cannot change behind the button's back.
void PictureButton::SetGlyph(const QImage& picture) {
    look_.Glyph = picture;
    update();
}

void PictureButton::SetGlyphOver(const QImage& picture) {
    look_.GlyphOver = picture;
    update();
}

void PictureButton::SetGlyphPress(const QImage& picture) {
    look_.GlyphPress = picture;
    update();
}

// No repaint is asked for: the switch is read at the next enter or release, and a look already on
// screen stays until then.
void PictureButton::SetHotTrack(bool on) {
    hotTrack_ = on;
}

void PictureButton::SetCancel(bool on) {
    cancel_ = on;
}

// The window asks each button whether it is the default when Enter reaches
// it, so there is nothing to tell the window here.
void PictureButton::SetDefault(bool on) {
    default_ = on;
}

void PictureButton::SetModalResult(int result) {
    modalResult_ = result;
}

// The font and enabled state are taken from the widget at each painting, so the values in look_
// for these two do not count. A latched button is drawn down whatever the pointer does, though a
// disabled one still takes the disabled colours.
QImage PictureButton::RenderFace() const {
    PictureButtonLook look = look_;
    look.Font = font();
    look.Enabled = isEnabled();
    return PaintPictureButton(look, size(), latched_ ? VisualState::Down : state_,
                              devicePixelRatioF());
}

// state_ is left alone and goes on following the pointer, so unlatching shows the look that fits
// at that moment.
void PictureButton::SetLatched(bool on) {
    latched_ = on;
    update();
}

// The dialog gets its result before clicked goes out, so a slot finds it already finished. A modal
// result of 0 means the button leaves the dialog open, and outside a QDialog the result has no
// effect.
void PictureButton::Click() {
    if (modalResult_ != 0) {
        if (auto* dialog = qobject_cast<QDialog*>(window())) {
            dialog->done(modalResult_);
        }
    }
    SetState(VisualState::Normal);
    emit clicked();
}

void PictureButton::SetState(VisualState state) {
    state_ = state;
    update();
}

// Two flags record the press because they end differently: the release of any mouse button clears
// mousePressed_, while clickPending_ waits for the left one.
void PictureButton::PressLeft() {
    mousePressed_ = true;
    clickPending_ = true;
    SetState(VisualState::Down);
}

bool PictureButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentChange:
        // A new parent can mean a new window. Show also catches the case where an ancestor was
        // moved, for which this button gets no ParentChange.
        case QEvent::Show:
            WatchWindowKeys();
            break;
        case QEvent::Shortcut: {
            auto* shortcut = static_cast<QShortcutEvent*>(event);
            // An id of 0 means that no accelerator is grabbed. A disabled button still reports its
            // own shortcut as handled, but does nothing.
            if (acceleratorId_ != 0 && shortcut->shortcutId() == acceleratorId_) {
                if (isEnabled()) {
                    // Two buttons with the same letter take turns at the focus.
                    if (shortcut->isAmbiguous()) {
                        setFocus(Qt::ShortcutFocusReason);
                    } else {
                        Click();
                    }
                }
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QWidget::event(event);
}

// Enter and Escape that no control in the window took for itself reach the
// window; the Default and Cancel buttons answer them there, before a dialog's
// own handling would.
bool PictureButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (TakesDialogKey(*key)) {
            key->accept();
            Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Only Shift, Ctrl and Alt rule a key out. The keypad modifier must pass, since the Enter key of
// the number pad carries it.
bool PictureButton::TakesDialogKey(const QKeyEvent& key) const {
    if ((key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0) {
        return false;
    }
    // The filter stays on the window while the button is hidden or disabled, so this test keeps
    // such a button from answering.
    if (!isEnabled() || !isVisible()) {
        return false;
    }
    if (IsEnterKey(key.key())) {
        return focused_ || default_;
    }
    return key.key() == Qt::Key_Escape && cancel_;
}

// Moves the event filter from the old window to the present one; calling it again for the same
// window changes nothing.
void PictureButton::WatchWindowKeys() {
    QWidget* top = window();
    // A button without a parent is its own window. It needs no filter, as its keys arrive in
    // keyPressEvent anyway.
    if (top == this) {
        top = nullptr;
    }
    // Installing a filter again would move it ahead of those installed later, so merely showing a
    // button could change which of several answers first.
    if (top == watchedWindow_) {
        return;
    }
    if (watchedWindow_) {
        watchedWindow_->removeEventFilter(this);
    }
    watchedWindow_ = top;
    if (top != nullptr) {
        top->installEventFilter(this);
    }
}

void PictureButton::GrabAccelerator() {
    // The old shortcut is released first, or the letter of the former caption would go on
    // clicking. "&Quit" grabs Alt+Q; a caption without a mnemonic gives an empty sequence and
    // leaves the id at 0.
    if (acceleratorId_ != 0) {
        releaseShortcut(acceleratorId_);
        acceleratorId_ = 0;
    }
    const QKeySequence accelerator = QKeySequence::mnemonic(look_.Caption);
    if (!accelerator.isEmpty()) {
        acceleratorId_ = grabShortcut(accelerator);
    }
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The image carries its pixel ratio, so it covers exactly the widget's size on a high-density
    // screen too.
    painter.drawImage(0, 0, RenderFace());
}

void PictureButton::enterEvent(QEnterEvent* event) {
    // Without hot tracking, entering changes no look. With it, a press still held shows the button
    // down again.
    if (hotTrack_) {
        SetState(mousePressed_ ? VisualState::Down : VisualState::Over);
    }
    QWidget::enterEvent(event);
}

// Only the look is reset. clickPending_ stays, so a press dragged out and back in still clicks on
// release.
void PictureButton::leaveEvent(QEvent* event) {
    SetState(VisualState::Normal);
    QWidget::leaveEvent(event);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        PressLeft();
    } else {
        // QWidget ignores the event, so presses of the other buttons can go on to the parent; a
        // left press stops here.
        QWidget::mousePressEvent(event);
    }
    // The outside handler runs after the button has updated itself, and also for buttons other
    // than the left.
    if (Handlers.Press) {
        Handlers.Press(*event);
    }
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (Handlers.Move) {
        Handlers.Move(*event);
    }
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A left press released anywhere on the button, edges included, clicks;
    // only a release well inside shows the pointer-over look again.
    if (event->button() == Qt::LeftButton && clickPending_) {
        // Cleared before Click, so that nothing a slot sets off can count the same press twice.
        clickPending_ = false;
        if (rect().contains(at)) {
            Click();
        }
    }
    mousePressed_ = false;
    // On a button of 75 by 25, a release at (0, 12) has clicked but fails this test, so the normal
    // look set by Click stays. At (1, 12) the pointer-over look returns.
    if (at.x() > 0 && at.x() < width() && at.y() > 0 && at.y() < height()) {
        SetState(hotTrack_ ? VisualState::Over : VisualState::Normal);
    }
    if (Handlers.Release) {
        Handlers.Release(*event);
    }
}

// The second press of a double click presses the button again, so it clicks
// twice, as two single clicks would.
void PictureButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        PressLeft();
    } else {
        // QWidget's default passes a double click on to mousePressEvent, so for the other buttons
        // Handlers.Press runs before Handlers.DoubleClick. A left double click calls DoubleClick
        // alone.
        QWidget::mouseDoubleClickEvent(event);
    }
    if (Handlers.DoubleClick) {
        Handlers.DoubleClick(*event);
    }
}

void PictureButton::focusInEvent(QFocusEvent* event) {
    focused_ = true;
    update();
    QWidget::focusInEvent(event);
}

void PictureButton::focusOutEvent(QFocusEvent* event) {
    focused_ = false;
    // Takes back the down look if focus goes while Space is held; the release then goes elsewhere
    // and does not click.
    SetState(VisualState::Normal);
    QWidget::focusOutEvent(event);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    // Space only shows the button down, and the click waits for the release. Enter clicks at once,
    // whatever its modifiers, and is accepted so that it does not travel on to the window's filter
    // and click again.
    if (event->key() == Qt::Key_Space) {
        SetState(VisualState::Down);
        event->accept();
    } else if (IsEnterKey(event->key())) {
        Click();
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}

// A held Space repeats its release too; only the real release clicks.
void PictureButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        SetState(VisualState::Normal);
        Click();
        event->accept();
    } else {
        QWidget::keyReleaseEvent(event);
    }
}

void PictureButton::changeEvent(QEvent* event) {
    // RenderFace reads both values anew, so a repaint is all these changes need.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange) {
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace tesmo
