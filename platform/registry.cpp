/*
 * Keeps named texts in an INI file through QSettings, turning key paths into groups and value
 * names into keys that QSettings can hold. A RegistryKey carries just its group text; its methods
 * open the settings anew and let them go at the end. EncodeName and DecodeName must stay inverse
 * to each other, or ValueNames would list names that ReadString cannot find.
 */
#include "platform/registry.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tesmo::platform {

namespace {

// QSettings takes "/" and "\" in a key as separators and cannot hold an empty
// key; everything else it escapes and restores by itself. So those two, the
// escape character "~" itself and the empty name are written as "~XX"
// (hex) and "~".
QString EncodeName(const std::string& name) {
    if (name.empty()) {
        return QStringLiteral("~");
    }
    std::string out;
    for (const char c : name) {
        if (c == '/' || c == '\\' || c == '~') {
            static const char kHex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            out += '~';
            // A slash is byte 0x2F, so "a/b" becomes "a~2Fb". The name "~" becomes "~7E", which
            // leaves a lone "~" free to stand for the empty name.
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return QString::fromStdString(out);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // Capitals only, as EncodeName writes them; -1 makes DecodeName keep the text as it is.
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string DecodeName(const QString& key) {
    const std::string text = key.toStdString();
    if (text == "~") {
        return {};
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "~2F" gives 2 and 15, so 2 * 16 + 15 = 47, the slash. A "~" without two such digits
        // after it is copied unchanged.
        const int high = i + 2 < text.size() && text[i] == '~' ? HexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "\Software\Tesmo Software\Tesmo" becomes the section
// "Software/Tesmo Software/Tesmo".
std::string GroupFor(const std::string& path) {
    std::string group;
    std::string part;
    const auto flush = [&] {
        // Skipping empty parts drops leading and doubled separators. A path of nothing but
        // separators gives an empty group, which Open turns down.
        if (!part.empty()) {
            group += (group.empty() ? "" : "/") + EncodeName(part).toStdString();
            part.clear();
        }
    };
    for (const char c : path) {
        if (c == '\\' || c == '/') {
            flush();
        } else {
            part += c;
        }
    }
    // The last part may have no separator after it, so it is added here.
    flush();
    return group;
}

QString Key(const std::string& group, const std::string& name) {
    // The encoded name holds no "/", so it cannot reach into a subgroup.
    return QString::fromStdString(group) + u'/' + EncodeName(name);
}

std::unique_ptr<QSettings> OpenSettings() {
    return std::make_unique<QSettings>(QString::fromStdString(RegistryFilePath()),
                                       QSettings::IniFormat);
}

}  // namespace

std::string RegistryFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string dir;
    if (config && *config == '/') {
        dir = config;
    } else {
        const char* home = std::getenv("HOME");
        dir = std::string(home ? home : "") + "/.config";
    }
    return dir + "/Tesmo Software/Tesmo.conf";
}

std::optional<RegistryKey> RegistryKey::Open(const std::string& path, bool create) {
    const std::string group = GroupFor(path);
    if (group.empty()) {
        return std::nullopt;
    }
    if (!create) {
        const auto settings = OpenSettings();
        settings->beginGroup(QString::fromStdString(group));
        // A key without values of its own still exists when it has subkeys.
        if (settings->childKeys().isEmpty() && settings->childGroups().isEmpty()) {
            return std::nullopt;
        }
    }
    return RegistryKey(group);
}

std::vector<std::string> RegistryKey::ValueNames() const {
    const auto settings = OpenSettings();
    settings->beginGroup(QString::fromStdString(group_));
    std::vector<std::string> names;
    for (const QString& key : settings->childKeys()) {
        names.push_back(DecodeName(key));
    }
    // Sorting has to follow decoding: "a/b" belongs before "az", but its stored form "a~2Fb" would
    // come after it.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> RegistryKey::ReadString(const std::string& name) const {
    const auto settings = OpenSettings();
    const QVariant value = settings->value(Key(group_, name));
    if (!value.isValid()) {
        return std::nullopt;
    }
    // A hand-written line "a, b" reads as a list; give back its text.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", ")).toStdString();
    }
    return value.toString().toStdString();
}

bool RegistryKey::WriteString(const std::string& name, const std::string& value) {
    const auto settings = OpenSettings();
    settings->setValue(Key(group_, name), QString::fromStdString(value));
    // setValue may change only memory; sync writes the file, so that status can tell of a failed
    // write.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool RegistryKey::DeleteValue(const std::string& name) {
    const auto settings = OpenSettings();
    settings->remove(Key(group_, name));
    settings->sync();
    // The status concerns the file, so a name that was not there is no failure.
    return settings->status() == QSettings::NoError;
}

}  // namespace tesmo::platform
