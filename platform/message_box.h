#pragma once
// The one function the whole program shows modal messages through. The host
// installs a handler that shows a real dialog; tests install one that records
// the call and answers, so no test ever waits on a box.

#include <functional>
#include <string>

namespace tesmo::platform {

// The buttons a box offers; the first one named is the default.
enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// The icon a box carries.
enum class MessageBoxIcon { None, Information, Question, Warning, Error };
// The button the user pressed.
enum class MessageBoxAnswer { Ok, Cancel, Yes, No, Retry };

using MessageBoxHandler = std::function<MessageBoxAnswer(
    const std::string& text, const std::string& caption, MessageBoxButtons, MessageBoxIcon)>;

// Shows a message and answers the button pressed. With no handler installed
// it writes the caption and text to stderr and answers the default button.
MessageBoxAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                                MessageBoxButtons buttons = MessageBoxButtons::Ok,
                                MessageBoxIcon icon = MessageBoxIcon::None);

// Installs handler (an empty one restores the stderr default) and answers the
// one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The default button of a set of buttons.
MessageBoxAnswer DefaultAnswer(MessageBoxButtons buttons);

}  // namespace tesmo::platform
