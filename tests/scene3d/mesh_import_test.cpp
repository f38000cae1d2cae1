/*
 * Checks loading meshes and textures from files, both readable and broken. Good models come from
 * the sample folder of an installed Assimp, and the broken or renamed ones are written to a
 * temporary folder. Failures must arrive as SceneError and leave the object as it was before the
 * call.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "scene3d/free_form.h"
#include "scene3d/mesh_import.h"
#include "scene3d/scene_error.h"

namespace tesmo::scene3d {
namespace {

// An absolute path outside the source tree: the sample models have to be installed there, or the
// tests that use them fail.
const QString kModels = "/usr/share/assimp/models/";

TEST(MeshImport, RealFilesLoadAsMeshAndAnimatedMesh) {
    FreeForm form;
    form.LoadFromFile(kModels + "3DS/test1.3ds");
    EXPECT_GT(form.Mesh().TriangleCount(), 10u);
    EXPECT_FALSE(form.Mesh().bounds.IsEmpty());

    Actor actor;
    actor.LoadFromFile(kModels + "MD2/sydney.md2");
    EXPECT_GT(actor.Mesh().TriangleCount(), 100u);
    // A Quake II model is a figure: clearly taller along one axis than it is thick.
    const QVector3D extent = actor.Mesh().bounds.max - actor.Mesh().bounds.min;
    EXPECT_GT(std::max({extent.x(), extent.y(), extent.z()}),
              2 * std::min({extent.x(), extent.y(), extent.z()}));
}

TEST(MeshImport, PrjFilesAreReadAs3DStudio) {
    QTemporaryDir dir;
    const QString copy = dir.filePath("model.prj");
    // The bytes stay the same and only the extension changes, so equal triangle counts show that
    // both names lead to the same reader.
    ASSERT_TRUE(QFile::copy(kModels + "3DS/test1.3ds", copy));
    FreeForm original, prj;
    original.LoadFromFile(kModels + "3DS/test1.3ds");
    prj.LoadFromFile(copy);
    EXPECT_EQ(prj.Mesh().TriangleCount(), original.Mesh().TriangleCount());
}

TEST(MeshImport, MeshMaterialsCanBeSwitchedOff) {
    FreeForm form;
    form.LoadFromFile(kModels + "3DS/cubes_with_alpha.3DS");
    ASSERT_FALSE(form.MeshMaterials().empty());
    const MeshPart& part = form.Mesh().parts.at(0);
    // Stops the test on a negative index, which the cast to size_t below would turn into a huge
    // one.
    ASSERT_GE(part.materialIndex, 0);
    // Compares addresses, to show that the part uses the file's own material and, once switched
    // off, the form's.
    EXPECT_EQ(&form.PartMaterial(part.materialIndex),
              &form.MeshMaterials()[static_cast<size_t>(part.materialIndex)]);
    form.SetUseMeshMaterials(false);
    EXPECT_EQ(&form.PartMaterial(part.materialIndex), &form.GetMaterial());
}

TEST(MeshImport, UnreadableFilesRaiseAnErrorAndKeepTheOldMesh) {
    QTemporaryDir dir;
    const QString garbage = dir.filePath("garbage.3ds");
    {
        // The enclosing block closes the file, so its text has reached the disk before the
        // importer opens it.
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a 3D Studio file at all");
    }
    const QString unknown = dir.filePath("model.qqq");
    // The content is a valid model, so only the extension can be the reason for refusing it.
    ASSERT_TRUE(QFile::copy(kModels + "3DS/test1.3ds", unknown));
    struct Case {
        std::string name;
        QString path;
    };
    const std::vector<Case> cases = {
        {"missing file", dir.filePath("missing.3ds")}, {"garbage with a 3ds name", garbage},
        {"empty 3ds", kModels + "invalid/empty.3ds"},  {"unknown extension", unknown},
        {"no extension", dir.filePath("noext")},
    };
    // One form serves all cases, so a failed load that damaged it would also show in the cases
    // after it.
    FreeForm form;
    form.LoadFromFile(kModels + "3DS/test1.3ds");
    const size_t before = form.Mesh().TriangleCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(form.LoadFromFile(c.path), SceneError);
        EXPECT_EQ(form.Mesh().TriangleCount(), before);
        EXPECT_EQ(form.FileName(), kModels + "3DS/test1.3ds");
    }
}

TEST(MeshImport, TextureThatIsNotAPictureRaisesAnError) {
    QTemporaryDir dir;
    const QString notPicture = dir.filePath("not.bmp");
    {
        QFile file(notPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Starts with the two letters that mark a bitmap, but no usable header follows.
        file.write("BMnonsense");
    }
    Material material;
    EXPECT_THROW(material.LoadTexture(notPicture), SceneError);
    EXPECT_FALSE(material.HasTexture());
}

}  // namespace
}  // namespace tesmo::scene3d
