/*
 * Manages one desktop entry file in the user's configuration folder: tests for it, writes it and
 * removes it. These operations get its path from AutostartEntryPath, so they agree on the file as
 * long as they are given the same configHome. Writing makes the folders first, then passes the
 * complete text to ReplaceFileContent, with the program path escaped by DesktopExecArgument.
 */
#include "platform/autostart.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/safe_file_write.h"

namespace tesmo::platform {

namespace {

// Characters that make the Exec rules want the argument quoted.
constexpr const char* kReserved = " \t\n\"'\\><~|&;$*?#()`";

}  // namespace

std::string AutostartEntryPath(const std::string& configHome) {
    return configHome + "/autostart/tesmo.desktop";
}

bool AutostartEntryExists(const std::string& configHome) {
    struct stat info {};
    // stat follows links, so a link to a regular file counts as an entry, while a folder of that
    // name does not.
    return ::stat(AutostartEntryPath(configHome).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string DesktopExecArgument(const std::string& path) {
    // Settled for the whole path before the loop, because the backslash escapes apply only inside
    // quotes.
    const bool quoted = path.find_first_of(kReserved) != std::string::npos;
    std::string argument;
    for (const char c : path) {
        // "%" starts a field code in an Exec key; "/opt/100%" becomes "/opt/100%%", without
        // quotes.
        if (c == '%') {
            argument += "%%";
        } else if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) {
            // Escaped once for the quoting rule, and that backslash once more
            // for the string value the key is read as.
            argument += "\\\\";
            // A "$" thus comes out as two backslashes and "$", and one backslash as four.
            argument += c == '\\' ? "\\\\" : std::string(1, c);
        } else if (c == '\n') {
            argument += "\\n";
        } else if (c == '\t') {
            argument += "\\t";
        } else {
            argument += c;
        }
    }
    return quoted ? "\"" + argument + "\"" : argument;
}

bool WriteAutostartEntry(const std::string& configHome, const std::string& program,
                         std::string* error) {
    // The parent comes first, since mkdir makes a single level; a folder that already exists is no
    // failure.
    for (const std::string& folder : {configHome, configHome + "/autostart"}) {
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error != nullptr) {
                *error = "The folder " + folder + " cannot be made: " + std::strerror(errno);
            }
            return false;
        }
    }
    const std::string text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Tesmo\n"
        "Comment=Interactive 3D desk objects, started with the desktop\n"
        "Exec=" +
        DesktopExecArgument(program) +
        "\n"
        "Icon=org.tesmo.Tesmo\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    const std::string path = AutostartEntryPath(configHome);
    if (!ReplaceFileContent(path, text)) {
        if (error != nullptr) {
            *error = "The file " + path + " cannot be written.";
        }
        return false;
    }
    return true;
}

bool RemoveAutostartEntry(const std::string& configHome, std::string* error) {
    const std::string path = AutostartEntryPath(configHome);
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        if (error != nullptr) {
            *error = "The file " + path + " cannot be removed: " + std::strerror(errno);
        }
        return false;
    }
    return true;
}

}  // namespace tesmo::platform
