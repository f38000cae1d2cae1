/*
 * Shows message requests as Qt message boxes. The installed handler translates the requested icon
 * and buttons into Qt's values, runs the box, and translates the pressed button back into the
 * platform's answer. The translations keep no state, so each request stands alone.
 */
#include "host/control/message_boxes.h"

#include <QMessageBox>

#include "platform/message_box.h"

namespace tesmo {

namespace {

using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

QMessageBox::StandardButtons ButtonsOf(MessageBoxButtons buttons) {
    switch (buttons) {
        case MessageBoxButtons::Ok:
            return QMessageBox::Ok;
        case MessageBoxButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageBoxButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageBoxButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageBoxButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumerators above; the box then still has a button to
    // close it.
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageBoxIcon icon) {
    switch (icon) {
        case MessageBoxIcon::Information:
            return QMessageBox::Information;
        case MessageBoxIcon::Question:
            return QMessageBox::Question;
        case MessageBoxIcon::Warning:
            return QMessageBox::Warning;
        case MessageBoxIcon::Error:
            return QMessageBox::Critical;
        case MessageBoxIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Takes an int because exec() returns the pressed standard button as one. Closing a Yes/No box
// with Escape counts as No, since Qt then picks the button with the No role.
MessageBoxAnswer AnswerOf(int button) {
    switch (button) {
        case QMessageBox::Cancel:
            return MessageBoxAnswer::Cancel;
        case QMessageBox::Yes:
            return MessageBoxAnswer::Yes;
        case QMessageBox::No:
            return MessageBoxAnswer::No;
        case QMessageBox::Retry:
            return MessageBoxAnswer::Retry;
        default:
            return MessageBoxAnswer::Ok;
    }
}

}  // namespace

void InstallWidgetMessageBoxes() {
    platform::SetMessageBoxHandler([](const std::string& text, const std::string& caption,
                                      MessageBoxButtons buttons, MessageBoxIcon icon) {
        // The strings are read in the locale's 8-bit encoding, up to their first NUL.
        QMessageBox box(IconOf(icon), QString::fromLocal8Bit(caption.c_str()),
                        QString::fromLocal8Bit(text.c_str()), ButtonsOf(buttons));
        // exec() runs a nested event loop, so other events of the host are handled before the
        // answer is returned.
        return AnswerOf(box.exec());
    });
}

}  // namespace tesmo
