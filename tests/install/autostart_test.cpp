// "Start with the desktop": the autostart entry names the running tesmo so
// that a session starts it whatever its path holds, and goes again when
// removed.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>

#include "platform/autostart.h"

namespace tesmo {
namespace {

// Checks how a program path is escaped for an Exec line, then takes an entry through writing,
// outside validation and removal in a temporary config home, and last provokes a failed write. The
// written entry is judged by desktop-file-validate, run as a separate process, so that tool has to
// be installed.
TEST(Autostart, TheProgramPathIsOneExecArgumentWhateverItHolds) {
    // Escaping happens in two layers: the quoted argument puts a backslash before a special
    // character, and the entry's string value then doubles each backslash. So a dollar ends up
    // behind two backslashes, and a single backslash becomes two and then four. The C++ literals
    // double them once more.
    const struct {
        const char* name;
        const char* path;
        const char* argument;
    } cases[] = {
        {"a plain path stays as it is", "/usr/bin/tesmo", "/usr/bin/tesmo"},
        {"a blank quotes it", "/opt/my tools/tesmo", "\"/opt/my tools/tesmo\""},
        {"a field code sign is doubled", "/opt/100%/tesmo", "/opt/100%%/tesmo"},
        {"a dollar is escaped inside the quotes", "/opt/$HOME/tesmo", "\"/opt/\\\\$HOME/tesmo\""},
        {"a quote is escaped inside the quotes", "/opt/a\"b/tesmo", "\"/opt/a\\\\\"b/tesmo\""},
        {"a backslash takes four", "/opt/a\\b/tesmo", "\"/opt/a\\\\\\\\b/tesmo\""},
        {"a backtick is escaped", "/opt/a`b/tesmo", "\"/opt/a\\\\`b/tesmo\""},
        {"other reserved characters only quote", "/opt/a&b;(c)/tesmo", "\"/opt/a&b;(c)/tesmo\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::DesktopExecArgument(c.path), c.argument) << c.name;
    }
}

// The desktop entry validator, which tools/install-deps.sh installs.
std::string Validator() {
    // The search goes through PATH and gives an empty string when the tool is absent.
    return QStandardPaths::findExecutable("desktop-file-validate").toStdString();
}

TEST(Autostart, TheEntryIsWrittenValidAndRemoved) {
    ASSERT_FALSE(Validator().empty()) << "desktop-file-validate is missing (tools/install-deps.sh)";
    QTemporaryDir dir;
    // A config home that does not exist yet, and a program path that needs
    // every escape.
    const std::string configHome = dir.path().toStdString() + "/new config";
    const std::string program = dir.path().toStdString() + "/a $b \"c\" 50%/tesmo";
    EXPECT_FALSE(platform::AutostartEntryExists(configHome));

    std::string error;
    // The write has to create both the config home and the autostart folder in it.
    ASSERT_TRUE(platform::WriteAutostartEntry(configHome, program, &error)) << error;
    EXPECT_TRUE(platform::AutostartEntryExists(configHome));
    const std::string path = platform::AutostartEntryPath(configHome);
    EXPECT_EQ(path, configHome + "/autostart/tesmo.desktop");
    QProcess validate;
    validate.start(QString::fromStdString(Validator()), {QString::fromStdString(path)});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    // The message after the exit code check is evaluated only when that check fails, so the output
    // is still unread here.
    EXPECT_TRUE(validate.readAllStandardOutput().isEmpty()) << "not even a hint";
    QFile entry(QString::fromStdString(path));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The newline after the argument makes sure that nothing else follows on the Exec line.
    EXPECT_TRUE(entry.readAll().contains("Exec=" + platform::DesktopExecArgument(program) + "\n"));

    ASSERT_TRUE(platform::RemoveAutostartEntry(configHome, &error)) << error;
    EXPECT_FALSE(platform::AutostartEntryExists(configHome));
    EXPECT_TRUE(platform::RemoveAutostartEntry(configHome, &error)) << "gone already is fine";
}

TEST(Autostart, AConfigHomeThatCannotHoldTheFolderIsReported) {
    QTemporaryDir dir;
    // A plain file takes the folder's name, so the folder cannot be made, whatever rights the test
    // runs with.
    QFile blocker(dir.path() + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    std::string error;
    EXPECT_FALSE(platform::WriteAutostartEntry(dir.path().toStdString(), "/usr/bin/tesmo", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tesmo
