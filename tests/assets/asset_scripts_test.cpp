// The shipped drawing scripts, painted as the host paints them for the things.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "host/paint/script/script_file.h"
#include "shared/protocol/paint_script_request.h"

namespace tesmo {
namespace {

std::string AssetPath(const std::string& name) {
    return (std::filesystem::path(TESMO_SOURCE_DIR) / "assets" / name).string();
}

// Paints a shipped script through the host's script-file path and reads the
// picture back; a null picture when nothing was written.
QImage Paint(const std::string& script, const std::string& parameters,
             const paint::RandomDraw& random, const std::string& background = {}) {
    QTemporaryDir dir;
    const QString out = dir.filePath("painted.bmp");
    protocol::PaintScriptRequest request;
    request.scriptFile = AssetPath(script);
    request.parameters = parameters;
    request.backgroundPicture = background;
    if (!paint::PaintScriptFile(request, out, random)) {
        return {};
    }
    return QImage(out);
}

int DrawLow(int) {
    return 0;
}

int DrawHigh(int n) {
    return n > 1 ? n - 1 : 0;
}

struct ScriptCase {
    const char* name;
    const char* file;
    // What the thing sends along.
    const char* parameters;
};

class AssetScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(AssetScriptTest, PaintsTheSamePictureWhateverTheRandomDraws) {
    // A line that lost its first argument would fall back to random drawing.
    const ScriptCase& script = GetParam();
    const QImage low = Paint(script.file, script.parameters, DrawLow);
    const QImage high = Paint(script.file, script.parameters, DrawHigh);
    ASSERT_FALSE(low.isNull()) << script.file << " painted nothing";
    EXPECT_GE(low.width(), 32);
    EXPECT_GE(low.height(), 32);
    EXPECT_EQ(low, high) << script.file << " draws something at random";
    // Not one flat colour: the script drew over its background.
    const QRgb first = low.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < low.height() && !varied; ++y) {
        for (int x = 0; x < low.width() && !varied; ++x) {
            varied = low.pixel(x, y) != first;
        }
    }
    EXPECT_TRUE(varied) << script.file;
}

INSTANTIATE_TEST_SUITE_P(
    ShippedScripts, AssetScriptTest,
    testing::Values(ScriptCase{"ClockFace", "clockT1r.dat", "ppr1=no;ppr2=yes;ppr3=yes"},
                    ScriptCase{"ClockFaceOverPicture", "clockT1r.dat", "ppr1=no;ppr2=yes;ppr3=no"},
                    ScriptCase{"BoxFront", "kboxr.dat", ""},
                    ScriptCase{"KeyboardKeys", "keybr.dat", ""},
                    ScriptCase{"SpeakerGrille", "kdinr.dat", ""}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// The clock face's switches, each flipped from what the clock sends without a
// face picture.
struct SwitchCase {
    const char* name;
    const char* parameters;
};

class ClockFaceSwitchTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(ClockFaceSwitchTest, EachSwitchChangesTheFace) {
    const QImage usual = Paint("clockT1r.dat", "ppr1=no;ppr2=yes;ppr3=yes", DrawLow);
    const QImage flipped = Paint("clockT1r.dat", GetParam().parameters, DrawLow);
    ASSERT_FALSE(usual.isNull());
    ASSERT_FALSE(flipped.isNull());
    EXPECT_NE(usual, flipped);
}

INSTANTIATE_TEST_SUITE_P(ClockFace, ClockFaceSwitchTest,
                         testing::Values(SwitchCase{"InnerRingOn", "ppr1=yes;ppr2=yes;ppr3=yes"},
                                         SwitchCase{"MarksOff", "ppr1=no;ppr2=no;ppr3=yes"},
                                         SwitchCase{"BackgroundOff", "ppr1=no;ppr2=yes;ppr3=no"}),
                         [](const testing::TestParamInfo<SwitchCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ClockFace, FacePictureShowsOnlyWhenTheClockHasOne) {
    // The clock sends ppr3=no when its face picture exists, which must then show.
    QTemporaryDir dir;
    const QString pictureFile = dir.filePath("face.bmp");
    QImage picture(40, 40, QImage::Format_RGB888);
    picture.fill(QColor(200, 30, 30));
    ASSERT_TRUE(picture.save(pictureFile, "BMP"));
    const std::string pictureName = pictureFile.toStdString();
    const QImage withPicture =
        Paint("clockT1r.dat", "ppr1=no;ppr2=yes;ppr3=no", DrawLow, pictureName);
    const QImage filled = Paint("clockT1r.dat", "ppr1=no;ppr2=yes;ppr3=yes", DrawLow, pictureName);
    ASSERT_FALSE(withPicture.isNull());
    ASSERT_FALSE(filled.isNull());
    // A corner lies outside every mark of the face.
    EXPECT_EQ(QColor(withPicture.pixel(2, 2)), QColor(200, 30, 30));
    EXPECT_NE(QColor(filled.pixel(2, 2)), QColor(200, 30, 30));
}

}  // namespace
}  // namespace tesmo
