/*
 * Turns a painting request into a finished picture or an error. The script's bytes are read up to
 * a fixed limit, decoded to text and split into lines, which then run over the background picture,
 * and the outcome can be saved. Scrambling and unscrambling mirror each other and must change
 * together.
 */
#include "host/paint/script/script_file.h"

#include <QFile>

#include "host/paint/image/bmp_file.h"
#include "shared/protocol/copy_data.h"
#include "shared/text/path_checks.h"

namespace tesmo::paint {

namespace {

// The byte stored at 1-based file position `position` for the plain byte `plain`.
char Scrambled(char plain, std::size_t position) {
    // The sum keeps only its low 8 bits, so it wraps modulo 256. The first byte after the marker
    // is at position 5: a CR (13) is stored as 13 + 5 + 61 = 79.
    return static_cast<char>(static_cast<std::uint8_t>(plain) + position + kScrambleOffset);
}

char Unscrambled(char stored, std::size_t position) {
    return static_cast<char>(static_cast<std::uint8_t>(stored) - position - kScrambleOffset);
}

}  // namespace

std::string DecodeScriptBytes(std::string_view bytes) {
    std::string text(bytes.substr(0, kMaxScriptFileBytes));
    // Text shorter than the marker compares unequal and passes as plain.
    if (text.compare(0, kScrambleMarker.size(), kScrambleMarker) == 0) {
        for (std::size_t i = kScrambleMarker.size(); i < text.size(); ++i) {
            text[i] = Unscrambled(text[i], i + 1);
        }
    }
    // Searched only after unscrambling, because a stored zero byte can stand for an ordinary
    // character.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

std::string ScrambleScript(std::string_view plain) {
    std::string out(kScrambleMarker);
    out += "\r\n";
    out += plain;
    for (std::size_t i = kScrambleMarker.size(); i < out.size(); ++i) {
        out[i] = Scrambled(out[i], i + 1);
    }
    return out;
}

std::optional<std::string> ReadScriptFile(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.read(static_cast<qint64>(kMaxScriptFileBytes));
    // An empty file is a valid, empty script; only an empty read with an error fails.
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return DecodeScriptBytes(std::string_view(bytes.constData(), bytes.size()));
}

QImage LoadBackgroundPicture(const QString& path) {
    if (!RegularFileExists(path.toLocal8Bit().toStdString())) {
        return QImage();
    }
    const QString name = path.toUpper();
    // Upper-casing lets "a.jpg" match, and "a.bmp.jpg" is read as JPEG because this test comes
    // first.
    if (name.contains(QStringLiteral(".JP"))) {
        return ReadPicture(path, PictureKind::Jpeg);
    }
    if (name.contains(QStringLiteral(".BM"))) {
        return ReadPicture(path, PictureKind::Bmp);
    }
    return QImage();
}

ScriptRunResult RunScriptFile(const protocol::PaintScriptRequest& request,
                              const RandomDraw& random) {
    const std::optional<std::string> text =
        ReadScriptFile(QFile::decodeName(QByteArray::fromStdString(request.scriptFile)));
    if (!text) {
        ScriptRunResult result;
        result.error = "cannot read the script file " + request.scriptFile;
        return result;
    }
    // The temporary picture lives until this call returns, so the run may refer to it without
    // copying.
    return RunDrawingScript(protocol::SplitCopyDataLines(*text), request.parameters,
                            LoadBackgroundPicture(QFile::decodeName(
                                QByteArray::fromStdString(request.backgroundPicture))),
                            random);
}

bool PaintScriptFile(const protocol::PaintScriptRequest& request, const QString& outputPath,
                     const RandomDraw& random, std::string* error) {
    return SaveScriptRun(RunScriptFile(request, random), outputPath, error);
}

}  // namespace tesmo::paint
