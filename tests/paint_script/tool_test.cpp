// tesmo-paint as script and overlay authors call it: exit codes, and that what it
// writes is what the host would write.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "host/paint/image/bmp_file.h"
#include "host/paint/overlay/text_overlay.h"
#include "host/paint/script/script_file.h"
#include "tests/paint_script/script_test_support.h"

namespace tesmo::paint {
namespace {

using test::Fixture;
using test::kWhite;
using test::PixelAt;

// Runs the built tesmo-paint as a separate process, so these tests cover its argument handling and
// exit codes as well as the painting code.
class PaintTool : public testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(name); }

    // Returns the exit code, or -1 when the program didn't start, hung for 60 seconds or crashed,
    // a value none of the tests expect. Each finished run replaces output_ and errors_, so check
    // them before the next call.
    int Tool(const QStringList& args) {
        QProcess process;
        process.start(QString(TESMO_BIN_DIR) + "/tesmo-paint", args);
        if (!process.waitForFinished(60000)) {
            ADD_FAILURE() << "tesmo-paint did not finish";
            return -1;
        }
        output_ = process.readAllStandardOutput();
        errors_ = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    void Write(const char* name, const QByteArray& bytes) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir_;
    QByteArray output_;
    QByteArray errors_;
};

TEST_F(PaintTool, ExitCodes) {
    Write("ok.dat", "size:8,8\r\nbcolor:255,0,0\r\nclear\r\n");
    Write("badfont.dat", "size:8,8\r\ntextfnt:Arial,8.5\r\n");
    Write("overlayText.txt", "12:30|>fn:Arial|fs:20|x:80|y:30\r\nignored second line");
    struct Case {
        const char* name;
        QStringList args;
        int code;
        bool writes;
    };
    const QString out = Path("out.bmp");
    // Exit code 0 means done, 1 that the work itself failed and 2 that the command line was wrong.
    // A missing background picture is no failure: the script is painted without it. In the overlay
    // command a leading "@" names a file to read the text from.
    const Case cases[] = {
        {"script", {"script", Path("ok.dat"), out}, 0, true},
        {"script with options",
         {"script", Path("ok.dat"), out, "--params", "a=b", "--background", Path("none.jpg")},
         0,
         true},
        {"missing script", {"script", Path("none.dat"), out}, 1, false},
        {"non-integer font size", {"script", Path("badfont.dat"), out}, 1, false},
        {"unwritable output", {"script", Path("ok.dat"), Path("no/such/dir/out.bmp")}, 1, false},
        {"overlay", {"overlay", "12:30|>fn:Arial|fs:20", out}, 0, true},
        {"overlay from a file", {"overlay", "@" + Path("overlayText.txt"), out}, 0, true},
        {"overlay overlayText file missing", {"overlay", "@" + Path("none.txt"), out}, 1, false},
        {"scramble", {"scramble", Path("ok.dat"), out}, 0, true},
        {"no command", {}, 2, false},
        {"unknown command", {"draw", Path("ok.dat"), out}, 2, false},
        {"script without output", {"script", Path("ok.dat")}, 2, false},
        {"option without value", {"script", Path("ok.dat"), out, "--params"}, 2, false},
        {"unknown option", {"script", Path("ok.dat"), out, "--size", "3"}, 2, false},
        {"help", {"--help"}, 0, false},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so that the existence check speaks about this run and not an
        // earlier one.
        QFile::remove(out);
        // The message is built after Tool has returned, so errors_ in it belongs to this run.
        EXPECT_EQ(Tool(c.args), c.code) << c.name << ": " << errors_.toStdString();
        EXPECT_EQ(QFile::exists(out), c.writes) << c.name;
        if (c.code != 0) {
            EXPECT_FALSE(errors_.isEmpty()) << c.name << ": failures say why";
        }
    }
}

TEST_F(PaintTool, HelpNamesEveryCommand) {
    ASSERT_EQ(Tool({"--help"}), 0);
    for (const char* word : {"script", "overlay", "scramble", "--params", "--background", "@"}) {
        EXPECT_TRUE(output_.contains(word)) << word;
    }
}

TEST_F(PaintTool, ScriptWritesWhatTheHostPaints) {
    const QString script = Fixture("script_clock_face.dat");
    const std::string params = "ppr1=yes;ppr2=yes;ppr3=yes";
    ASSERT_EQ(
        Tool({"script", script, Path("tool.bmp"), "--params", QString::fromStdString(params)}), 0)
        << errors_.toStdString();
    // Paints the same script and parameters inside the test process, to compare with what the tool
    // wrote.
    ASSERT_TRUE(PaintScriptFile({script.toStdString(), {}, params}, Path("host.bmp")));
    QFile tool(Path("tool.bmp"));
    QFile host(Path("host.bmp"));
    // If neither file opened, two empty arrays would compare equal and the test would pass for
    // nothing.
    ASSERT_TRUE(tool.open(QIODevice::ReadOnly) && host.open(QIODevice::ReadOnly));
    // Compares whole files, so the BMP headers must match as well as the pixels.
    EXPECT_EQ(tool.readAll(), host.readAll());
}

TEST_F(PaintTool, ScrambledScriptPaintsLikeThePlainOne) {
    ASSERT_EQ(Tool({"scramble", Fixture("script_clock_face.dat"), Path("face.zrp")}), 0);
    // Scrambling a file that already carries the marker is refused with code 1. The message must
    // be checked before the next Tool call replaces errors_.
    ASSERT_EQ(Tool({"scramble", Path("face.zrp"), Path("twice.zrp")}), 1);
    EXPECT_TRUE(errors_.contains("already scrambled"));
    const QString params = "ppr1=no;ppr2=yes;ppr3=yes";
    ASSERT_EQ(Tool({"script", Fixture("script_clock_face.dat"), Path("a.bmp"), "--params", params}),
              0);
    ASSERT_EQ(Tool({"script", Path("face.zrp"), Path("b.bmp"), "--params", params}), 0);
    const QImage a = ReadPicture(Path("a.bmp"), PictureKind::Bmp);
    // Two pictures that both failed to load would be equal, so the size is checked first.
    EXPECT_EQ(a.size(), QSize(256, 256));
    EXPECT_EQ(a, ReadPicture(Path("b.bmp"), PictureKind::Bmp));
}

TEST_F(PaintTool, ScrambleRefusesWhatTheHostWouldCut) {
    // The marker and its line end take 6 bytes, so this text fills the limit exactly, and the one
    // below goes a single byte over it. The content need not be a valid script, because scramble
    // doesn't run it.
    Write("long.dat", QByteArray(static_cast<int>(kMaxScriptFileBytes) - 6, 'x'));
    EXPECT_EQ(Tool({"scramble", Path("long.dat"), Path("ok.zrp")}), 0);
    Write("long.dat", QByteArray(static_cast<int>(kMaxScriptFileBytes) - 5, 'x'));
    EXPECT_EQ(Tool({"scramble", Path("long.dat"), Path("cut.zrp")}), 1);
    EXPECT_FALSE(QFile::exists(Path("cut.zrp")));
}

TEST_F(PaintTool, OverlayWritesWhatTheHostRenders) {
    const std::string overlayText = "@home|>fn:Arial|fs:20|bt:zf|bc:255";
    // This text itself begins with "@", which the tool would take for a file name. A second "@" in
    // front makes it literal: "@@home" is rendered as "@home", the text given to the host below.
    ASSERT_EQ(Tool({"overlay", QString::fromStdString("@" + overlayText), Path("tool.bmp")}), 0)
        << errors_.toStdString();
    ASSERT_TRUE(RenderTextOverlay(overlayText, Path("host.bmp")));
    const QImage tool = ReadPicture(Path("tool.bmp"), PictureKind::Bmp);
    EXPECT_EQ(tool, ReadPicture(Path("host.bmp"), PictureKind::Bmp));
    // Two blank pictures would match too, so one pixel near the bottom edge has to show paint.
    EXPECT_NE(PixelAt(tool, tool.width() / 2, tool.height() - 2), kWhite);
}

}  // namespace
}  // namespace tesmo::paint
