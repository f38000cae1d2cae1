// Costs of the scene layer on a busy area-like scene (20 objects of 60 parts):
// one pick, with and without the bounding-box test; one 800 x 600 frame
// rendered offscreen, against the same frame drawn part by part and against
// only clearing the framebuffer; and the frames an unchanged viewer paints
// while its event loop runs for 10 s.
// Run under a display: xvfb-run -a, LIBGL_ALWAYS_SOFTWARE=1 for the software renderer.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <string>

#include "scene3d/draw_list.h"
#include "scene3d/flat_shapes.h"
#include "scene3d/gl/offscreen_renderer.h"
#include "scene3d/gl/scene_view.h"
#include "scene3d/picking.h"
#include "scene3d/shapes.h"
#include "tests/scene3d/test_scene.h"

namespace tesmo::scene3d {

constexpr QSize kView{800, 600};

// 20 objects in a 5 x 4 grid around the origin, each a dummy root holding 60
// parts. The kinds follow a typical model (mostly boxes, some round parts and
// flat labels), each with the sizes and tessellation the model loader gives
// it, scaled down to part size.
struct BusyScene : AreaScene {
    BusyScene() : AreaScene({15, 20, 10}, kView.width()) {
        for (int object = 0; object < 20; ++object) {
            Node* root = top->Create<DummyCube>("Root" + std::to_string(object));
            root->SetPosition({static_cast<float>(object % 5) * 4 - 8, 0,
                               static_cast<float>(object / 5) * 4 - 6});
            for (int part = 0; part < 60; ++part) {
                Node* node = AddPart(*root, "P" + std::to_string(part), part % 10);
                node->SetScale({0.3f, 0.3f, 0.3f});
                node->SetPosition({static_cast<float>(part % 4) * 0.8f - 1.2f,
                                   static_cast<float>(part / 12) * 0.7f,
                                   static_cast<float>(part / 4 % 3) * 0.8f - 0.8f});
                node->SetTurnAngle(static_cast<float>(part * 17));
            }
        }
        for (QVector3D at : {QVector3D(-50, -50, -50), QVector3D(500, 500, 500)}) {
            scene.Root().Create<LightSource>("")->SetPosition(at);
        }
    }

    static Node* AddPart(Node& root, const std::string& name, int kind) {
        switch (kind) {
            case 0:
            case 1:
            case 2:
            case 3:
                return root.Create<Cube>(name);
            case 4: {
                auto* sphere = root.Create<Sphere>(name);
                sphere->SetRadius(0.5f);
                sphere->SetStacks(4);
                sphere->SetTopCap(SphereCap::Flat);
                sphere->SetBottomCap(SphereCap::Flat);
                return sphere;
            }
            case 5: {
                auto* cylinder = root.Create<Cylinder>(name);
                cylinder->SetBottomRadius(0.5f);
                cylinder->SetTopRadius(1);
                cylinder->SetStacks(6);
                return cylinder;
            }
            case 6: {
                auto* cone = root.Create<Cone>(name);
                cone->SetStacks(6);
                return cone;
            }
            case 7: {
                auto* disk = root.Create<Disk>(name);
                disk->SetOuterRadius(1);
                return disk;
            }
            case 8: {
                auto* torus = root.Create<Torus>(name);
                torus->SetMajorRadius(1);
                torus->SetMinorRadius(0.3f);
                torus->SetRings(16);
                return torus;
            }
            default: {
                auto* plane = root.Create<Plane>(name);
                plane->SetWidth(2.5f);
                plane->SetHeight(2);
                return plane;
            }
        }
    }

    // Triangles of the scene's full geometry.
    double Triangles() {
        double count = 0;
        for (const DrawItem& item : CollectDrawList(scene.Root(), *camera).items) {
            count += static_cast<double>(item.node->Mesh().TriangleCount());
        }
        return count;
    }
};

// Made and freed by main, inside the application's life.
BusyScene* busyScene = nullptr;
OffscreenRenderer* offscreen = nullptr;

BusyScene& Busy() {
    return *busyScene;
}

void Picks(benchmark::State& state, bool boundsTest) {
    BusyScene& busy = Busy();
    PickOptions options;
    options.boundsTest = boundsTest;
    // A point on the scene, so the pick has triangles to test.
    const QPoint at(kView.width() / 2, kView.height() / 2);
    Node* hit = nullptr;
    for (auto _ : state) {
        hit = Pick(busy.scene.Root(), *busy.camera, kView, at, options).node;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = hit ? 1 : 0;
}

void BM_PickWithBoundingBoxes(benchmark::State& state) {
    Picks(state, true);
}
void BM_PickBruteForce(benchmark::State& state) {
    Picks(state, false);
}
BENCHMARK(BM_PickWithBoundingBoxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickBruteForce)->Unit(benchmark::kMicrosecond);

OffscreenRenderer& Renderer() {
    return *offscreen;
}

void RenderFrames(benchmark::State& state, bool merging) {
    BusyScene& busy = Busy();
    ViewSettings settings;
    settings.background = Colour::FromBgr(15502112);
    if (!Renderer().IsValid()) {
        state.SkipWithError(Renderer().Error().toStdString().c_str());
        return;
    }
    Renderer().SetMerging(merging);
    // Uploads (and merged batches) are made here, once.
    Renderer().RenderFrame(busy.scene.Root(), *busy.camera, kView, settings);
    for (auto _ : state) {
        Renderer().RenderFrame(busy.scene.Root(), *busy.camera, kView, settings);
    }
    state.counters["triangles"] = busy.Triangles();
    state.counters["drawn_triangles"] = static_cast<double>(Renderer().LastTriangles());
    state.counters["draw_calls"] = Renderer().LastDrawCalls();
    Renderer().SetMerging(true);
}

void BM_RenderFrame800x600(benchmark::State& state) {
    RenderFrames(state, true);
}
// The same frame with one draw call per part (what merging alike siblings saves).
void BM_RenderFrame800x600PartByPart(benchmark::State& state) {
    RenderFrames(state, false);
}

void BM_ClearFrame800x600(benchmark::State& state) {
    ViewSettings settings;
    if (!Renderer().IsValid()) {
        state.SkipWithError(Renderer().Error().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        Renderer().ClearFrame(kView, settings);
    }
}
BENCHMARK(BM_RenderFrame800x600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame800x600PartByPart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearFrame800x600)->Unit(benchmark::kMillisecond);

// Shows the busy scene in a viewer, lets it paint its first frames, then
// runs the event loop for 10 s without changing anything and counts the
// frames painted meanwhile.
void BM_UnchangedViewerFor10s(benchmark::State& state) {
    BusyScene& busy = Busy();
    for (auto _ : state) {
        SceneView view;
        view.resize(kView);
        view.SetScene(&busy.scene);
        view.SetCamera(busy.camera);
        view.show();
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
        const uint64_t before = view.FrameCount();
        QEventLoop idle;
        QTimer::singleShot(10000, &idle, &QEventLoop::quit);
        idle.exec();
        state.counters["first_frames"] = static_cast<double>(before);
        state.counters["idle_frames"] = static_cast<double>(view.FrameCount() - before);
        view.SetScene(nullptr);
    }
}
BENCHMARK(BM_UnchangedViewerFor10s)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace tesmo::scene3d

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        tesmo::scene3d::BusyScene busy;
        tesmo::scene3d::OffscreenRenderer renderer;
        tesmo::scene3d::busyScene = &busy;
        tesmo::scene3d::offscreen = &renderer;
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
