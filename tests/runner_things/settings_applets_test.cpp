// Opening the desktop's settings pages: the first tool on PATH is started,
// directly, with its page argument.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <string>

#include "platform/settings_applets.h"

namespace tesmo::platform {
namespace {

// Puts PATH back as it was.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& path)
        : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath() { ::setenv("PATH", old_.c_str(), 1); }

private:
    std::string old_;
};

// A tool that writes its arguments into a file next to itself.
void WriteTool(const QTemporaryDir& folder, const QString& name) {
    QFile tool(folder.filePath(name));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write(("#!/bin/sh\necho \"$*\" > '" + folder.filePath(name + ".ran") + "'\n").toUtf8());
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::string WaitForFile(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            if (text.endsWith('\n')) {
                return text.trimmed().toStdString();
            }
        }
        QThread::msleep(20);
    }
    return "(never ran)";
}

TEST(SettingsApplets, FirstToolOnPathOpensThePage) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // GNOME's is missing; KDE's comes before Xfce's and LXQt's in the order.
    WriteTool(folder, "xfce4-mouse-settings");
    WriteTool(folder, "lxqt-config-input");
    WriteTool(folder, "kcmshell6");
    const ScopedPath path(folder.path().toStdString());
    EXPECT_TRUE(OpenSettingsApplet(SettingsApplet::Mouse));
    EXPECT_EQ(WaitForFile(folder.filePath("kcmshell6.ran")), "kcm_mouse");
    EXPECT_FALSE(QFile::exists(folder.filePath("xfce4-mouse-settings.ran")));
}

TEST(SettingsApplets, NoToolOnPathOpensNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const ScopedPath path(folder.path().toStdString());
    for (const SettingsApplet applet :
         {SettingsApplet::Display, SettingsApplet::Mouse, SettingsApplet::Keyboard}) {
        EXPECT_FALSE(OpenSettingsApplet(applet));
        EXPECT_FALSE(SettingsAppletCommands(applet).empty());
    }
}

}  // namespace
}  // namespace tesmo::platform
