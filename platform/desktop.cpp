/*
 * Looks up the user's desktop folder, wallpaper and background colour in what the running desktop
 * has stored. WallpaperFile picks one reader by XDG_CURRENT_DESKTOP: the KDE and Xfce readers scan
 * settings files below ConfigHome, the GNOME one runs gsettings. The readers share one convention,
 * an empty string for "not known", which sends WallpaperFile on to "~/.background". Nothing is
 * cached, so a call sees the current settings but on GNOME also pays for a child process and may
 * block on it.
 */
#include "platform/desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTextStream>
#include <QUrl>
#include <QXmlStreamReader>

#include <cstdlib>

namespace tesmo::platform {

namespace {

// A relative XDG_CONFIG_HOME is treated like an unset one, because it would otherwise be resolved
// against the current folder.
QString ConfigHome() {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    return config.startsWith(u'/') ? config : QDir::homePath() + QStringLiteral("/.config");
}

// Settings name pictures as paths or as "file://" addresses.
QString LocalPath(QString text) {
    text = text.trimmed();
    if (text.startsWith(QStringLiteral("file:"))) {
        return QUrl(text).toLocalFile();
    }
    return text;
}

// One value of GNOME's background settings, without its quotes; empty when
// gsettings is missing or fails.
QString GnomeBackgroundSetting(const QString& key) {
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty()) {
        return {};
    }
    QProcess process;
    process.start(gsettings,
                  {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.background"), key});
    // Blocks the calling thread for up to 3 s. The wait also fails when the program could not be
    // started; the kill is for one that is still running.
    if (!process.waitForFinished(3000) || process.exitCode() != 0) {
        process.kill();
        return {};
    }
    QString text = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // gsettings prints a string value in single quotes. The size test keeps a lone quote, which is
    // both front and back, from being cut as a pair.
    if (text.size() >= 2 && text.front() == u'\'' && text.back() == u'\'') {
        text = text.mid(1, text.size() - 2);
    }
    return text;
}

bool OnGnome() {
    // The variable may hold a colon-separated list such as "ubuntu:GNOME", hence the search for a
    // part of it in one letter case.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    return desktop.contains(QStringLiteral("GNOME")) || desktop.contains(QStringLiteral("UNITY")) ||
           desktop.contains(QStringLiteral("BUDGIE"));
}

// GNOME and the desktops built on its settings.
QString GnomeWallpaper() {
    return LocalPath(GnomeBackgroundSetting(QStringLiteral("picture-uri")));
}

// KDE Plasma keeps the picture per desktop containment; the first one counts.
// An image package (a folder) gives its first picture.
QString KdeWallpaper() {
    QFile file(ConfigHome() + QStringLiteral("/plasma-org.kde.plasma.desktop-appletsrc"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    QTextStream in(&file);
    bool imageSection = false;
    QString line;
    while (in.readLineInto(&line)) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            // Matches by ending because the containment's number comes first, as in
            // "[Containments][1][Wallpaper][org.kde.image][General]". Each header sets the flag
            // anew, so an "Image=" in another section is passed over.
            imageSection = line.endsWith(QStringLiteral("[Wallpaper][org.kde.image][General]"));
        } else if (imageSection && line.startsWith(QStringLiteral("Image="))) {
            // 6 is the length of "Image=". An empty value stays empty and ends the search.
            const QString path = QDir::cleanPath(LocalPath(line.mid(6)));
            if (QFileInfo(path).isDir()) {
                const QDir images(path + QStringLiteral("/contents/images"));
                const QStringList files = images.entryList(QDir::Files, QDir::Name);
                // First by name, not by size: "1024x768.png" comes before "800x600.png".
                return files.isEmpty() ? QString() : images.filePath(files.front());
            }
            return path;
        }
    }
    return {};
}

// Xfce keeps one "last-image" per monitor and workspace; the first one counts.
QString XfceWallpaper() {
    QFile file(ConfigHome() +
               QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml/xfce4-desktop.xml"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QXmlStreamReader xml(&file);
    // Stops at the first XML error; a picture named before that point has already been returned.
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("property")) {
            const auto attributes = xml.attributes();
            const QString name = attributes.value(QStringLiteral("name")).toString();
            const QString value = attributes.value(QStringLiteral("value")).toString();
            // Properties with an empty value are skipped, so a later monitor or workspace can
            // still supply the picture.
            if ((name == QStringLiteral("last-image") || name == QStringLiteral("image-path")) &&
                !value.isEmpty()) {
                return LocalPath(value);
            }
        }
    }
    return {};
}

}  // namespace

std::string DesktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
}

std::string WallpaperFile() {
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    QString path;
    if (desktop.contains(QStringLiteral("KDE"))) {
        path = KdeWallpaper();
    } else if (desktop.contains(QStringLiteral("XFCE"))) {
        path = XfceWallpaper();
    } else if (OnGnome()) {
        path = GnomeWallpaper();
    }
    // Reached for an unknown desktop and also when a known desktop's reader found nothing.
    if (path.isEmpty()) {
        const QString background = QDir::homePath() + QStringLiteral("/.background");
        if (QFileInfo(background).isFile()) {
            path = background;
        }
    }
    return path.toStdString();
}

std::uint32_t DesktopBackgroundColour() {
    if (OnGnome()) {
        // "#rrggbb"
        const QString text = GnomeBackgroundSetting(QStringLiteral("primary-color"));
        bool ok = false;
        // For text of another shape toUInt is not called, ok stays false and the default colour is
        // returned.
        const std::uint32_t rgb =
            text.startsWith(u'#') && text.size() == 7 ? text.mid(1).toUInt(&ok, 16) : 0;
        if (ok) {
            // Swaps red and blue: "#3a6ea5" is read as 0x3A6EA5 and returned as 0xA56E3A.
            return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        }
    }
    return kDefaultDesktopColour;
}

}  // namespace tesmo::platform
