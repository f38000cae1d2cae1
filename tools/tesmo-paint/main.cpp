// tesmo-paint: paints what the host paints for things, from the command line, so
// script and overlay authors can see their textures without running a thing.

#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/paint/overlay/text_overlay.h"
#include "host/paint/script/script_file.h"

namespace {

// These become the exit status of the process. Scripts may test them, and kHelp spells them out,
// so change both together.
constexpr int kWritten = 0;
constexpr int kNothingWritten = 1;
constexpr int kUsageError = 2;

// The raw string ends at the first closing parenthesis directly followed by a double quote, so the
// help text must not contain that pair.
constexpr const char* kHelp = R"(Usage:
  tesmo-paint script FILE OUT.bmp [--params TEXT] [--background PICTURE]
  tesmo-paint overlay OVERLAY OUT.bmp
  tesmo-paint scramble IN OUT
  tesmo-paint --help

script    Runs the drawing-script FILE (plain or scrambled) and writes the
          24-bit BMP the host would paint. --params gives the parameter list
          ("ppr1=no;ppr2=yes;ppr3=yes"); --background the picture painted under
          the script (read as JPEG when its name contains ".jp", as a bitmap when
          it contains ".bm", in any case). Argument-less lines draw at random, so
          such scripts give a different picture on every run.
overlay   Renders the overlay text OVERLAY ("12:30|>fn:Arial|fs:44|fa:c") into
          a 24-bit BMP. An OVERLAY of "@FILE" reads the overlay text from the
          first line of FILE; start an overlay text that itself begins with "@"
          with "@@".
scramble  Writes IN in the scrambled script form that the host reads like the
          plain one. Refuses files that are already scrambled and files whose
          scrambled form would be longer than the host reads.

Exit status: 0 when the output file was written, 1 when nothing could be
written (the reason is printed), 2 for a wrong command line.
)";

// Returns the exit status so that a caller can report and leave in one statement. The message goes
// to stderr, while help that was asked for goes to stdout.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "tesmo-paint: %s\nRun \"tesmo-paint --help\" for usage.\n",
                 problem.c_str());
    return kUsageError;
}

int Failed(const std::string& problem) {
    std::fprintf(stderr, "tesmo-paint: %s\n", problem.c_str());
    return kNothingWritten;
}

// An empty file gives an empty array; nullopt means that the file could not be opened.
std::optional<QByteArray> ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

int RunScript(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        return Usage("script needs FILE and OUT.bmp");
    }
    tesmo::protocol::PaintScriptRequest request;
    request.scriptFile = args[0];
    const QString out = QString::fromLocal8Bit(args[1]);
    // Options come in pairs, the name at i and its value at i + 1, hence the step of two. With
    // "FILE OUT.bmp --params" there are three arguments, so i + 1 is 3 and the value is reported
    // as missing. A repeated option keeps its last value.
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return Usage(args[i] + " needs a value");
        }
        if (args[i] == "--params") {
            request.parameters = args[i + 1];
        } else if (args[i] == "--background") {
            request.backgroundPicture = args[i + 1];
            // A missing picture earns a warning and does not stop the run; the request still
            // carries its name.
            if (!QFile::exists(QFile::decodeName(QByteArray::fromStdString(args[i + 1])))) {
                std::fprintf(stderr, "tesmo-paint: no picture %s; painting without it\n",
                             args[i + 1].c_str());
            }
        } else {
            return Usage("unknown option " + args[i]);
        }
    }
    std::string error;
    if (!tesmo::paint::PaintScriptFile(request, out, {}, &error)) {
        return Failed(error);
    }
    return kWritten;
}

int RunOverlay(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return Usage("overlay needs OVERLAY and OUT.bmp");
    }
    std::string overlayText = args[0];
    // The doubled sign must be tested first, since "@@x" also starts with "@" and would be read as
    // a file named "@x". Dropping one sign leaves the literal text "@x".
    if (overlayText.starts_with("@@")) {
        overlayText.erase(0, 1);
    } else if (overlayText.starts_with("@")) {
        const std::optional<QByteArray> text =
            ReadFile(QString::fromLocal8Bit(overlayText.substr(1)));
        if (!text) {
            return Failed("cannot read the overlay text file " + overlayText.substr(1));
        }
        overlayText = text->toStdString();
        // Cuts at the first line end of either kind: "12:30\r\nmore" becomes "12:30". Without a
        // line end find_first_of gives npos, and substr keeps the whole text.
        overlayText = overlayText.substr(0, overlayText.find_first_of("\r\n"));
    }
    if (!tesmo::paint::RenderTextOverlay(overlayText, QString::fromLocal8Bit(args[1]))) {
        return Failed("cannot write " + args[1]);
    }
    return kWritten;
}

int RunScramble(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return Usage("scramble needs IN and OUT");
    }
    const std::optional<QByteArray> plain = ReadFile(QString::fromLocal8Bit(args[0]));
    if (!plain) {
        return Failed("cannot read " + args[0]);
    }
    const std::string text = plain->toStdString();
    // Scrambled text is known by the marker it starts with. Refusing it here keeps a script from
    // being scrambled twice.
    if (text.starts_with(tesmo::paint::kScrambleMarker)) {
        return Failed(args[0] + " is already scrambled");
    }
    const std::string scrambled = tesmo::paint::ScrambleScript(text);
    // The limit applies to what the host reads, so the scrambled size is measured and not that of
    // the input.
    if (scrambled.size() > tesmo::paint::kMaxScriptFileBytes) {
        return Failed("the scrambled script would be " + std::to_string(scrambled.size()) +
                      " bytes; only the first " +
                      std::to_string(tesmo::paint::kMaxScriptFileBytes) + " are read");
    }
    QFile file(QString::fromLocal8Bit(args[1]));
    // Opening for writing empties an existing file, so this comes after the checks, and a refused
    // input leaves OUT as it was. The flush pushes buffered bytes out while a failure, such as a
    // full disk, can still be reported; the destructor would close the file silently.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(scrambled.data(), static_cast<qint64>(scrambled.size())) !=
            static_cast<qint64>(scrambled.size()) ||
        !file.flush()) {
        return Failed("cannot write " + args[1]);
    }
    return kWritten;
}

}  // namespace

int main(int argc, char** argv) {
    // Painting needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must happen before QGuiApplication is built, because its constructor picks the platform.
        // A value set by the user is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        return Usage("no command given");
    }
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(kHelp, stdout);
        return kWritten;
    }
    const std::string command = args[0];
    // With the command removed, args[0] is the first operand in each of the Run functions.
    args.erase(args.begin());
    if (command != "script" && command != "overlay" && command != "scramble") {
        return Usage("unknown command " + command);
    }
    // Scrambling just reads and writes bytes, so it runs without starting the GUI side of Qt.
    if (command == "scramble") {
        return RunScramble(args);
    }
    // Has to outlive the painting, since Qt's fonts depend on it. It may take Qt's own options out
    // of argv, which does not affect the copy in args.
    QGuiApplication app(argc, argv);
    return command == "script" ? RunScript(args) : RunOverlay(args);
}
