#pragma once
// A private program folder with a copy of tesmo, and runtime and config
// folders of its own set in the environment, so a test's host never meets
// the user's files or another test's host.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace tesmo::testing {

class ProgramFolder {
public:
    // False when the folders could not be made or tesmo not copied.
    bool Make() {
        if (!scratch_.isValid()) {
            return false;
        }
        const QString root = scratch_.path();
        if (!QDir(root).mkpath("runtime") || !QDir(root).mkpath("config") ||
            !QDir(root).mkpath("program")) {
            return false;
        }
        QFile::setPermissions(root + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ::setenv("XDG_RUNTIME_DIR", (root + "/runtime").toLocal8Bit().constData(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit().constData(), 1);
        // No modal box may wait for a click in a test.
        ::setenv("TESMO_MESSAGE_BOXES", "stderr", 1);
        path_ = (root + "/program/").toStdString();
        return QFile::copy(TESMO_BIN_DIR "/tesmo", QString::fromStdString(path_) + "tesmo");
    }

    // The same with the whole built program folder: the runner and the
    // shipped things next to tesmo.
    bool MakeWithRunner() {
        if (!Make()) {
            return false;
        }
        return CopyFolder(TESMO_BIN_DIR, QString::fromStdString(path_));
    }

    // Copies a folder's files and subfolders into another, keeping files
    // already there; false when something could not be copied.
    static bool CopyFolder(const QString& from, const QString& to) {
        bool ok = QDir().mkpath(to);
        for (const QFileInfo& entry :
             QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = to + "/" + entry.fileName();
            if (entry.isDir()) {
                ok = CopyFolder(entry.filePath(), target) && ok;
            } else if (!QFile::exists(target)) {
                ok = QFile::copy(entry.filePath(), target) && ok;
            }
        }
        return ok;
    }

    // The program folder, ending in "/".
    const std::string& Path() const { return path_; }

private:
    QTemporaryDir scratch_;
    std::string path_;
};

}  // namespace tesmo::testing
