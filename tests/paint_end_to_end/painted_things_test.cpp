// The host with the real thing runner and the shipped things in a copied
// program folder: the calculator's key caps and the clock's face are painted
// into their parts, pixel for pixel as the painting code gives them, and the
// program folder gets no painted picture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "host/paint/image/bmp_file.h"
#include "host/paint/overlay/text_overlay.h"
#include "host/paint/script/script_file.h"
#include "host/protocol/texture_painting.h"
#include "runner/installed_things.h"
#include "runner/kind_things.h"
#include "runner/settings_files.h"
#include "runner/thing_settings.h"
#include "runner/things/calculator/calculator_keys.h"
#include "scene3d/gl/offscreen_context.h"
#include "scene3d/material.h"
#include "scene3d/node.h"
#include "tests/host_integration/in_process_host.h"
#include "tests/host_program/program_folder.h"

namespace tesmo::testing {
namespace {

// Files of the program folder that are pictures, as names.
std::set<std::string> PictureFiles(const std::string& folder) {
    std::set<std::string> names;
    for (const QString& name : QDir(QString::fromStdString(folder))
                                   .entryList({"*.bmp", "*.BMP"}, QDir::Files | QDir::Hidden)) {
        names.insert(name.toStdString());
    }
    return names;
}

class PaintedThings : public ::testing::Test {
protected:
    // The number of the object the catalogue entry shows once its model is
    // in; 0 while there is none.
    int ObjectOf(const std::string& catalogueId) { return h.ShownObject(catalogueId); }
    const PartRecord* Part(int object, const std::string& name) {
        return h.PartNamed(object, name);
    }
    // The texture the part shows; null when it shows none.
    QImage Texture(int object, const std::string& name) {
        const PartRecord* part = Part(object, name);
        if (part == nullptr || part->SceneObject == nullptr ||
            !part->SceneObject->GetMaterial().textureEnabled) {
            return QImage();
        }
        return part->SceneObject->GetMaterial().TextureImage();
    }
    // Serves the host until done() holds, at most 20 s; whether it held.
    bool WaitFor(const std::function<bool()>& done) {
        for (int waited = 0; waited < 20000; waited += 50) {
            if (done()) {
                return true;
            }
            h.Pump(50);
        }
        return done();
    }

    InProcessHost h;
};

TEST_F(PaintedThings, KeysAndClockFaceArePaintedWithoutPicturesInTheProgramFolder) {
    // The program folder as installed, with the runner's standard things in
    // the catalogue, and the calculator shown as the objects bar shows it.
    ASSERT_TRUE(ProgramFolder::CopyFolder(TESMO_BIN_DIR, QString::fromStdString(h.programDir)));
    const std::set<std::string> shipped = PictureFiles(h.programDir);
    runner::EnsureInstalledThings(h.programDir);
    h.control->ReloadCatalogue();
    ASSERT_EQ(h.host.catalogue.CatalogueCount(), 4);
    h.control->SwitchObject(1);
    // The display's hint follows its overlay, which follows the key caps.
    const auto displayShown = [this] {
        const int object = ObjectOf("CALC-T1");
        const PartRecord* display = object != 0 ? Part(object, "indik") : nullptr;
        return display != nullptr && !display->HintText.empty();
    };
    ASSERT_TRUE(WaitFor(displayShown)) << "the calculator shows with its display";
    const int calculator = ObjectOf("CALC-T1");
    for (const runner::CalculatorKey key : runner::kCalculatorKeys) {
        const std::string name = runner::KeyPartName(key);
        const QImage cap = Texture(calculator, name);
        ASSERT_FALSE(cap.isNull()) << name;
        EXPECT_EQ(cap, paint::RenderTextOverlayImage(runner::KeyOverlayText(key))) << name;
    }

    // The clock paints its face when it reads its settings; the host hands it
    // the catalogue object's settings file when it starts it.
    ASSERT_TRUE(runner::WriteSettingsFile(h.programDir + "CLOCK-T1.ini",
                                          runner::SettingsFileLines(runner::ClockSettings{})));
    h.control->SwitchObject(3);
    // The model gives the face a picture of the same size; the painted face
    // replaces it.
    const QImage modelFace =
        QImageReader(QString::fromStdString(h.programDir + "tex/clock_face.bmp")).read();
    ASSERT_FALSE(modelFace.isNull());
    const auto facePainted = [this, &modelFace] {
        const int object = ObjectOf("CLOCK-T1");
        const QImage face = object != 0 ? Texture(object, "disk") : QImage();
        return !face.isNull() && face != modelFace;
    };
    ASSERT_TRUE(WaitFor(facePainted)) << "the clock shows its painted face";
    const int clock = ObjectOf("CLOCK-T1");
    // The face picture is "Randomize": the host painted it into its own file,
    // and the clock's script drew over it. The same script over the same
    // picture gives the same pixels.
    const std::string randomPicture = h.control->Painter().PaintedPicturePath();
    ASSERT_FALSE(randomPicture.empty());
    EXPECT_EQ(
        QFileInfo(QString::fromStdString(randomPicture)).absolutePath(),
        QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + "/tesmo/" + kPaintedPicturesFolder)
        << "in the runtime folder";
    const paint::ScriptRunResult face = paint::RunScriptFile(
        {h.programDir + "clockT1r.dat", randomPicture, runner::ClockFaceScriptParameters(true)});
    ASSERT_TRUE(face.Ok()) << face.error;
    const QImage shown = Texture(clock, "disk");
    EXPECT_EQ(shown, paint::Bmp24Image(face.canvas));
    ASSERT_EQ(shown.size(), QSize(400, 400));
    EXPECT_EQ(QColor(shown.pixel(200, 16)), QColor(40, 40, 40))
        << "the dot at twelve o'clock is painted on the face";
    // The frame picture is a random picture too, bound from the same file into
    // the ring between frame and dial.
    EXPECT_EQ(Texture(clock, "inlay").size(), QSize(250, 250));

    EXPECT_EQ(PictureFiles(h.programDir), shipped) << "no painted picture in the program folder";
}

}  // namespace
}  // namespace tesmo::testing
