#pragma once
// The one way the host's start-up, settings and catalogue code shows a modal
// message. The program installs a dialog behind it; tests install a recorder,
// so no test ever waits on a box.

#include <functional>
#include <string>

namespace tesmo {

// Which buttons a message box offers.
enum class MessageButtons { Ok, OkCancel };

// Which icon a message box carries.
enum class MessageIcon { None, Error, Warning, Information };

// What the user pressed.
enum class MessageAnswer { Ok, Cancel };

// Shows a modal message and answers the button pressed.
using MessageBoxFunction = std::function<MessageAnswer(
    const std::string& text, const std::string& caption, MessageButtons buttons, MessageIcon icon)>;

}  // namespace tesmo
