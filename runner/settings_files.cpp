#include "runner/settings_files.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include "platform/safe_file_write.h"
#include "shared/text/text_lines.h"

namespace tesmo::runner {

namespace {

// Far more than any kind's lines; a bigger file is read no further.
constexpr qint64 kLargestSettingsFile = 64 * 1024;

}  // namespace

std::string DefaultSettingsFile(const std::string& runnerDir, ThingKind kind,
                                const std::string& instanceId) {
    if (instanceId.empty()) {
        return {};
    }
    return runnerDir + std::string(KindWord(kind)) + "_" + instanceId + ".ini";
}

std::optional<std::vector<std::string>> ReadSettingsFile(const std::string& path) {
    const QString name = QString::fromStdString(path);
    // Only an ordinary file: reading a pipe or a device would never end.
    if (path.empty() || !QFileInfo(name).isFile()) {
        return std::nullopt;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.read(kLargestSettingsFile);
    return SplitLines(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                      LoneCarriageReturn::StaysInLine);
}

bool WriteSettingsFile(const std::string& path, const std::vector<std::string>& lines) {
    if (path.empty()) {
        return false;
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return platform::ReplaceFileContent(path, text);
}

}  // namespace tesmo::runner
