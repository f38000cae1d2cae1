/*
 * Looks for an opener program through Qt and starts it detached, so the result tells whether the
 * tool started, not whether it managed to open the target.
 */
#include "platform/shell.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace tesmo::platform {

bool ShellOpen(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // A leading "-" would be read as an option; "./" keeps the same file.
    const QString target = QString::fromStdString(path.front() == '-' ? "./" + path : path);
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        // The search ends here even when the start fails; gio is not a second try.
        return QProcess::startDetached(xdgOpen, {target});
    }
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (!gio.isEmpty()) {
        return QProcess::startDetached(gio, {QStringLiteral("open"), target});
    }
    return false;
}

}  // namespace tesmo::platform
