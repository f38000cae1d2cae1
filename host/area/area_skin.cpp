/*
 * Lays picture buttons over a window's plain controls and keeps each pair in step through one
 * event filter that is installed on both. The list of slots is filled once, at the first build;
 * later builds only replace the picture buttons in it. Changes of the plain control flow up to its
 * picture, while clicks, wheel turns and other mouse events flow down to the control. A slot
 * without a picture button stands for a control that shows plain, so code that uses the button
 * tests for null first.
 */
#include "host/area/area_skin.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "host/area/button/picture_button.h"
#include "host/paint/image/hsv.h"

namespace tesmo {
namespace {

// Gives a null image when the file does not exist, which callers use as the sign for no such face.
// The prefix "kn_" with the base "set" reads kn_set.bmp.
QImage LoadFace(const QDir& folder, const char* prefix, const QString& base) {
    const QString path = folder.filePath(QString::fromLatin1(prefix) + base + ".bmp");
    QImage face;
    if (QFile::exists(path)) {
        face.load(path);
    }
    return face;
}

bool IsMouseEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick;
}

}  // namespace

// The window is the QObject parent, so Qt deletes the skin together with it.
AreaSkin::AreaSkin(QWidget& window) : QObject(&window), window_(window) {}

AreaSkin::~AreaSkin() = default;

void AreaSkin::Build(const QString& folder) {
    // Searching once keeps the slots stable and puts the filter on each plain control a single
    // time, however often the skin changes.
    if (!found_) {
        found_ = true;
        for (const SkinnableControl& control : FindSkinnableControls(window_)) {
            slots_.push_back({control, nullptr});
            control.Plain->installEventFilter(this);
        }
    }
    // The old buttons must go first, since Cover counts the covered slots against its limit.
    DropButtons();
    for (Slot& slot : slots_) {
        Cover(slot, folder);
    }
}

void AreaSkin::DropButtons() {
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
        delete it->Skinned;
        // Deleting a button also ends its connections; the null marks the slot as plain until
        // Cover fills it again.
        it->Skinned = nullptr;
    }
}

void AreaSkin::Cover(Slot& slot, const QString& folder) {
    const QDir dir(folder);
    const QString& base = slot.Control.BaseName;
    QImage normal = LoadFace(dir, "kn_", base);
    // Without a normal face, or once kMostSkinnedControls are covered, the slot stays empty. The
    // other two faces may be missing.
    if (normal.isNull() || SkinnedCount() >= kMostSkinnedControls) {
        return;
    }
    QWidget& plain = *slot.Control.Plain;
    // Sharing the plain control's parent means both use the same coordinates, so geometry can be
    // copied unchanged.
    auto* button = new PictureButton(plain.parentWidget());
    button->setObjectName("skin_" + base);
    button->SetTransparentGlyph(false);
    button->SetGradient(false);
    button->SetGlyph(normal);
    button->SetGlyphOver(LoadFace(dir, "ko_", base));
    button->SetGlyphPress(LoadFace(dir, "kp_", base));
    button->setCursor(plain.cursor());
    button->setToolTip(plain.toolTip());
    // The covered control keeps the keyboard; the face is for the pointer.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(plain.geometry());
    // The visibility is asked relative to the parent because isVisible is false for every child of
    // a window that is not on the screen yet.
    button->setVisible(plain.isVisibleTo(plain.parentWidget()));
    button->raise();
    button->installEventFilter(this);
    if (auto* plainButton = qobject_cast<QAbstractButton*>(&plain)) {
        // A click on the face runs the plain button's own click, with its handlers. If that button
        // is checkable, its toggled signal then comes back to latch the face.
        connect(button, &PictureButton::clicked, plainButton, &QAbstractButton::click);
        // A switch (the demo button) shows its pressed face while it is on.
        button->SetLatched(plainButton->isChecked());
        connect(plainButton, &QAbstractButton::toggled, button, &PictureButton::SetLatched);
    }
    slot.Skinned = button;
}

int AreaSkin::SkinnedCount() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.Skinned; }));
}

std::optional<QColor> AreaSkin::BarColour() const {
    for (const Slot& slot : slots_) {
        if (slot.Control.BaseName == "set" && slot.Skinned != nullptr &&
            !slot.Skinned->Glyph().isNull()) {
            return QColor(slot.Skinned->Glyph().pixel(0, 0));
        }
    }
    return std::nullopt;
}

// Works on the faces as they stand, so repeated calls add up until Build loads the files again.
void AreaSkin::ShiftHue(float degrees) {
    for (Slot& slot : slots_) {
        PictureButton* button = slot.Skinned;
        if (button == nullptr) {
            continue;
        }
        QImage normal = button->Glyph();
        QImage over = button->GlyphOver();
        QImage pressed = button->GlyphPress();
        for (QImage* face : {&normal, &over, &pressed}) {
            if (!face->isNull()) {
                paint::HueShift(*face, degrees);
            }
        }
        button->SetGlyph(normal);
        button->SetGlyphOver(over);
        button->SetGlyphPress(pressed);
    }
}

PictureButton* AreaSkin::SkinButtonOf(const QWidget* plain) const {
    const Slot* slot = SlotOfPlain(plain);
    return slot != nullptr ? slot->Skinned : nullptr;
}

QWidget* AreaSkin::PlainOf(const QObject* skinButton) const {
    const Slot* slot = SlotOfButton(skinButton);
    return slot != nullptr ? slot->Control.Plain : nullptr;
}

const AreaSkin::Slot* AreaSkin::SlotOfPlain(const QObject* plain) const {
    for (const Slot& slot : slots_) {
        if (slot.Control.Plain == plain) {
            return &slot;
        }
    }
    return nullptr;
}

const AreaSkin::Slot* AreaSkin::SlotOfButton(const QObject* button) const {
    // Slots without a picture button hold null, so a null argument would otherwise match the first
    // of them.
    if (button == nullptr) {
        return nullptr;
    }
    for (const Slot& slot : slots_) {
        if (slot.Skinned == button) {
            return &slot;
        }
    }
    return nullptr;
}

// The watched object is either a covered control, whose changes are copied to its picture, or a
// picture button, whose input is handed down. A plain control without a picture passes straight
// through.
bool AreaSkin::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (const Slot* slot = SlotOfPlain(watched); slot != nullptr && slot->Skinned != nullptr) {
        // The layout and the knob drags move the covered control; its face
        // goes with it.
        QWidget& plain = *slot->Control.Plain;
        switch (type) {
            case QEvent::Move:
            case QEvent::Resize:
                slot->Skinned->setGeometry(plain.geometry());
                break;
            // The ToParent events also come while the window itself is hidden, so the pair stays
            // in step then too.
            case QEvent::ShowToParent:
                slot->Skinned->show();
                slot->Skinned->raise();
                break;
            case QEvent::HideToParent:
                slot->Skinned->hide();
                break;
            case QEvent::ToolTipChange:
                slot->Skinned->setToolTip(plain.toolTip());
                break;
            case QEvent::CursorChange:
                slot->Skinned->setCursor(plain.cursor());
                break;
            default:
                break;
        }
        // The control still handles the event itself.
        return false;
    }
    const Slot* slot = SlotOfButton(watched);
    if (slot == nullptr) {
        return false;
    }
    QWidget& plain = *slot->Control.Plain;
    if (type == QEvent::Wheel) {
        // The control gets its own copy, which is freed here because sendEvent does not take
        // ownership; the original stops at the picture button.
        std::unique_ptr<QEvent> copy(static_cast<QWheelEvent*>(event)->clone());
        QCoreApplication::sendEvent(&plain, copy.get());
        return true;
    }
    if (!IsMouseEvent(type)) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A panel's handlers see every mouse event; a button is clicked through
    // its face, and only the presses it does not take (the right button
    // opens the menu of the bar under it) go on to the covered button.
    const bool leftButtonOfButton =
        slot->Control.IsButton &&
        (mouse->button() == Qt::LeftButton || (mouse->buttons() & Qt::LeftButton) != 0 ||
         type == QEvent::MouseMove);
    if (leftButtonOfButton) {
        return false;
    }
    std::unique_ptr<QMouseEvent> copy(mouse->clone());
    QCoreApplication::sendEvent(&plain, copy.get());
    if (slot->Control.IsButton) {
        // The outcome is carried back to the original event, so a press that was ignored below is
        // not reported as taken.
        event->setAccepted(copy->isAccepted());
        return true;
    }
    return false;
}

}  // namespace tesmo
