/*
 * Chooses a shut-down prompt by which program is installed, not by which desktop is running. The
 * command list is walked in order, the first word of each command is looked up in PATH, and the
 * first hit is started.
 */
#include "platform/session.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/command_line.h"
#include "platform/process.h"

namespace tesmo::platform {

const std::vector<std::string>& ShutdownPromptCommands() {
    static const std::vector<std::string> commands = {
        "gnome-session-quit --power-off",
        "qdbus org.kde.ksmserver /KSMServer org.kde.KSMServerInterface.logout 1 2 0",
        "xfce4-session-logout",
        "lxqt-leave --shutdown",
    };
    return commands;
}

bool ProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || name.empty() || name.find('/') != std::string::npos) {
        return false;
    }
    std::string_view rest(path);
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        // An empty entry, as in "/usr/bin::/bin", is skipped here, not taken as the current
        // folder.
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(colon + 1);
    }
}

bool ShowSessionShutdownPrompt() {
    for (const std::string& command : ShutdownPromptCommands()) {
        const std::vector<std::string> words = SplitCommandLine(command);
        if (!words.empty() && ProgramOnPath(words.front())) {
            // The first program found settles the answer: if it fails to start, the later commands
            // are not tried.
            return StartProgram(command, "").has_value();
        }
    }
    return false;
}

}  // namespace tesmo::platform
