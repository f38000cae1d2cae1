// tesmo-render run as a program: a model drawn into a PNG, and the ways it
// refuses.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Both folders are compile-time string macros joined to the literals, so the build has to define
// them.
const QString kTool = QStringLiteral(TESMO_BIN_DIR "/tesmo-render");
const QString kFixtures = QStringLiteral(TESMO_SOURCE_DIR "/tests/data/host_model/");

// An exit code of -1 means that the tool did not end by itself. No test expects it, so such a run
// fails.
struct ToolRun {
    int exitCode = -1;
    QString errors;
};

// Starts the tool without a shell and waits up to a minute for it. A tool that hangs is killed,
// and one that cannot be started ends up in the same branch; both return the -1 default with no
// error text.
ToolRun RunTool(const QStringList& args) {
    QProcess tool;
    tool.start(kTool, args);
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    // Qt's exit code means something only after a normal exit, so a crash is turned into -1.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromLocal8Bit(tool.readAllStandardError())};
}

TEST(RenderTool, DrawsTheModelOverTheAreaBackground) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("cube.png");
    const ToolRun run = RunTool({kFixtures + "red_cube.gkv", out, "--size", "200x150"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage picture(out);
    ASSERT_EQ(picture.size(), QSize(200, 150));
    const QColor centre = picture.pixelColor(100, 75);
    // Limits are used in place of an exact colour because shading can darken the red of the cube.
    EXPECT_GT(centre.red(), 100);
    EXPECT_LT(centre.green(), 40);
    EXPECT_LT(centre.blue(), 40);
    // The area window's default background, 0x00EC8B20 as blue, green, red.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(0x20, 0x8B, 0xEC));
}

// Pixels that are not the background colour of the top-left corner.
int ModelPixels(const QImage& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Adds 1 for each differing pixel. The count is right only while the model leaves the
            // top-left corner free.
            count += picture.pixel(x, y) != picture.pixel(0, 0);
        }
    }
    return count;
}

TEST(RenderTool, CameraOptionMovesTheView) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<int> pixels;
    for (const QString camera : {"15,20,10", "0,10,-60"}) {
        const QString out = dir.filePath("view.png");
        // Both rounds write to the same name; without this, a second run that wrote nothing would
        // be measured by the first picture.
        QFile::remove(out);
        const ToolRun run =
            RunTool({kFixtures + "red_cube.gkv", out, "--size", "100x100", "--camera", camera});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        pixels.push_back(ModelPixels(QImage(out)));
    }
    // From twice as far the cube covers far fewer pixels, but is still there.
    EXPECT_GT(pixels[1], 0);
    // The cameras are about 27 and 61 units from the origin, so the cube's area should shrink to
    // roughly a fifth. A third leaves room for the different viewing angle.
    EXPECT_LT(pixels[1] * 3, pixels[0]);
}

TEST(RenderTool, RefusesWithAMessageAndNoPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("out.png");
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        QString message;
    };
    // Exit code 1 marks work that failed, such as loading or writing, and 2 marks arguments that
    // could not be used.
    const std::vector<Case> cases = {
        {"missing model", {kFixtures + "no_such.gkv", out}, 1, "File not found"},
        {"model that stops with an error",
         {kFixtures + "unnamed_cubes.gkv", out},
         1,
         "unnamed_cubes.gkv:4: A component named ABC already exists"},
        {"picture that cannot be written",
         {kFixtures + "red_cube.gkv", dir.filePath("no/such/folder.png")},
         1,
         "cannot write"},
        {"one name only", {kFixtures + "red_cube.gkv"}, 2, "expected MODEL.gkv and OUT.png"},
        {"size without a height",
         {kFixtures + "red_cube.gkv", out, "--size", "200"},
         2,
         "bad value for --size"},
        {"camera with two numbers",
         {kFixtures + "red_cube.gkv", out, "--camera", "1,2"},
         2,
         "bad value for --camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.toStdString();
        // All rows share one folder, so a picture wrongly written by one row makes the later rows
        // fail too.
        EXPECT_FALSE(QFile::exists(out));
    }
}

}  // namespace
