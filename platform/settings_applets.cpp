/*
 * Maps a settings page to a fixed list of candidate commands and starts the first one whose
 * program is installed. The lookup in PATH is shared with the shut-down prompt, so both treat PATH
 * alike. The lists are static, so the returned references stay valid between calls.
 */
#include "platform/settings_applets.h"

#include <cstdlib>

#include "platform/command_line.h"
#include "platform/process.h"
#include "platform/session.h"

namespace tesmo::platform {

const std::vector<std::string>& SettingsAppletCommands(SettingsApplet applet) {
    static const std::vector<std::string> display = {
        "gnome-control-center display", "kcmshell6 kcm_kscreen", "kcmshell5 kcm_kscreen",
        "xfce4-display-settings",       "lxqt-config-monitor",
    };
    static const std::vector<std::string> mouse = {
        "gnome-control-center mouse", "kcmshell6 kcm_mouse", "kcmshell5 kcm_mouse",
        "xfce4-mouse-settings",       "lxqt-config-input",
    };
    static const std::vector<std::string> keyboard = {
        "gnome-control-center keyboard", "kcmshell6 kcm_keyboard", "kcmshell5 kcm_keyboard",
        "xfce4-keyboard-settings",       "lxqt-config-input",
    };
    switch (applet) {
        case SettingsApplet::Display:
            return display;
        case SettingsApplet::Mouse:
            return mouse;
        // Leaves the switch for the return below it, so that the function returns a list on every
        // path.
        case SettingsApplet::Keyboard:
            break;
    }
    return keyboard;
}

bool OpenSettingsApplet(SettingsApplet applet) {
    const char* home = std::getenv("HOME");
    for (const std::string& command : SettingsAppletCommands(applet)) {
        const std::vector<std::string> words = SplitCommandLine(command);
        if (!words.empty() && ProgramOnPath(words.front())) {
            // With HOME unset the folder is passed as an empty string, since building a
            // std::string from a null pointer is undefined.
            return StartProgram(command, home ? std::string(home) : std::string()).has_value();
        }
    }
    return false;
}

}  // namespace tesmo::platform
