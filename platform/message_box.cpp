/*
 * Passes messages to a single process-wide handler slot that starts out empty; while it is empty,
 * the text goes to stderr and DefaultAnswer supplies the result.
 */
#include "platform/message_box.h"

#include <cstdio>

namespace tesmo::platform {

namespace {

// Built on first call, so other files' static initialisers can already install a handler.
MessageBoxHandler& Installed() {
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

MessageBoxAnswer DefaultAnswer(MessageBoxButtons buttons) {
    switch (buttons) {
        case MessageBoxButtons::YesNo:
        case MessageBoxButtons::YesNoCancel:
            return MessageBoxAnswer::Yes;
        case MessageBoxButtons::RetryCancel:
            return MessageBoxAnswer::Retry;
        case MessageBoxButtons::Ok:
        case MessageBoxButtons::OkCancel:
            break;
    }
    return MessageBoxAnswer::Ok;
}

MessageBoxAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                                MessageBoxButtons buttons, MessageBoxIcon icon) {
    if (const MessageBoxHandler& handler = Installed()) {
        // Runs in place in the slot, so a handler must not replace itself meanwhile.
        return handler(text, caption, buttons, icon);
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return DefaultAnswer(buttons);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    // The move leaves the slot unspecified until the next line assigns it.
    MessageBoxHandler previous = std::move(Installed());
    Installed() = std::move(handler);
    return previous;
}

}  // namespace tesmo::platform
