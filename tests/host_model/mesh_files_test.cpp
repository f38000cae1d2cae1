// Real 3D Studio and Quake II meshes from the assimp test models, loaded
// through a model written into a temporary folder.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/scene/model/model_loader.h"
#include "scene3d/free_form.h"
#include "tests/host_model/model_test_scene.h"

namespace tesmo {
namespace {

namespace fs = std::filesystem;
using testing::CurrentDirectory;
using testing::ModelTestScene;

const fs::path kModels = "/usr/share/assimp/models";
const fs::path k3ds = kModels / "3DS" / "fels.3ds";
const fs::path kMd2 = kModels / "MD2" / "sydney.md2";

class MeshFileTest : public ::testing::Test {
protected:
    // The skip comes first, so without the meshes no test enters the temporary folder. After it,
    // the relative names in the tests and in their models refer to that folder.
    void SetUp() override {
        if (!fs::exists(k3ds) || !fs::exists(kMd2)) {
            GTEST_SKIP() << "assimp-testmodels is not installed";
        }
        ASSERT_TRUE(dir_.isValid());
        here_ = std::make_unique<CurrentDirectory>(dir_.path().toStdString());
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }

    // Members are destroyed in reverse order, so here_ goes before dir_ deletes the folder. Keep
    // dir_ declared first.
    QTemporaryDir dir_;
    std::unique_ptr<CurrentDirectory> here_;
    ModelTestScene t;
};

TEST_F(MeshFileTest, FreeFormReadsA3dsFile) {
    fs::copy_file(k3ds, "rock.3DS");
    // The CRLF endings and the upper-case extension matter: FormFile must come out as rock.3DS,
    // with its case kept and no carriage return.
    Write("rock.gkv", "[ob freeform]\r\nOName rock\r\nFormName rock.3DS\r\n");
    const ModelLoadResult result = t.LoadFile("rock.gkv");
    ASSERT_TRUE(result.Ok()) << result.error;
    auto& mesh = dynamic_cast<scene3d::FreeForm&>(t.PartNode(1));
    EXPECT_EQ(t.Part(1).FormFile, "rock.3DS");
    EXPECT_FALSE(mesh.Mesh().parts.empty());
    EXPECT_FALSE(mesh.Mesh().bounds.IsEmpty());
    EXPECT_EQ(mesh.Scale(), QVector3D(0.05F, 0.05F, 0.05F));
}

TEST_F(MeshFileTest, ActorStartsWithTheDefaultMeshAndTakesAnMd2) {
    // An actor needs polka05.3ds in the current directory even when its FormName names another
    // mesh; a copy of the 3DS test mesh under that name is enough.
    fs::copy_file(k3ds, "polka05.3ds");
    fs::copy_file(kMd2, "sydney.md2");
    Write("actor.gkv", "[ob actor]\nOName hero\nFormName sydney.md2\n");
    const ModelLoadResult result = t.LoadFile("actor.gkv");
    ASSERT_TRUE(result.Ok()) << result.error;
    auto& actor = dynamic_cast<scene3d::Actor&>(t.PartNode(1));
    EXPECT_TRUE(actor.FileName().endsWith("sydney.md2"));
    EXPECT_FALSE(actor.Mesh().parts.empty());
    EXPECT_EQ(actor.Direction(), QVector3D(0, 1, 0));
}

// partsKept tells when the failure came. The actor fails on its default mesh before a part is
// kept, leaving 0; a freeform already exists when its FormName line fails, leaving 1. The read
// flag stays true in each case, since the model file itself was readable, so success cannot be
// judged by it.
TEST_F(MeshFileTest, MeshFailuresEndTheLoad) {
    struct Case {
        const char* name;
        std::string model;
        int partsKept;
    };
    fs::copy_file(k3ds, "rock.obj");
    Write("broken.3ds", "not a mesh");
    const std::vector<Case> cases = {
        {"actor without polka05.3ds in the current directory", "[ob actor]\nOName a\n", 0},
        {"mesh of a kind the extension does not name",
         "[ob freeform]\nOName f\nFormName rock.obj\n", 1},
        {"unreadable mesh", "[ob freeform]\nOName f\nFormName broken.3ds\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelTestScene s;
        Write("case.gkv", c.model);
        const ModelLoadResult result = s.LoadFile("case.gkv");
        EXPECT_TRUE(result.read);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(s.object->PartCount, c.partsKept);
    }
}

// A missing mesh differs from an unreadable one: the load succeeds, the part is kept and FormFile
// stays empty.
TEST_F(MeshFileTest, AMissingMeshFileIsIgnored) {
    const ModelLoadResult result = t.Load({"[ob freeform]", "OName f", "FormName none.3ds"});
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(t.Part(1).FormFile, "");
}

}  // namespace
}  // namespace tesmo
