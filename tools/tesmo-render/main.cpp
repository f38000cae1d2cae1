// tesmo-render: draws a model file into a PNG the way an area window would
// show it, for people who write models and for tests.

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "host/area/area_scene.h"
#include "host/context/host_context.h"
#include "host/scene/model/model_loader.h"
#include "scene3d/camera.h"
#include "scene3d/gl/offscreen_renderer.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"
#include "tools/tesmo-render/render_options.h"

namespace {

using tesmo::render::RenderOptions;

// Set in the environment of the copy started under xvfb-run, so it never
// starts another.
constexpr const char* kUnderVirtualDisplay = "TESMO_RENDER_UNDER_XVFB";
// An area window's background colour until the settings say otherwise (0x00BBGGRR).
constexpr std::uint32_t kAreaBackground = 0xEC8B20;

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// Without a display, starts this program again under a virtual X display. On
// return the start failed (xvfb-run missing) and the caller goes on without one.
void RestartUnderVirtualDisplay(int argc, char** argv) {
    if (HasDisplay() || std::getenv(kUnderVirtualDisplay) != nullptr) {
        return;
    }
    ::setenv(kUnderVirtualDisplay, "1", 1);
    std::string exe(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", exe.data(), exe.size());
    exe = length > 0 ? exe.substr(0, static_cast<std::size_t>(length)) : std::string(argv[0]);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"), const_cast<char*>("-screen 0 1280x1024x24"),
                               exe.data()};
    for (int i = 1; i < argc; ++i) {
        args.push_back(argv[i]);
    }
    args.push_back(nullptr);
    ::execvp("xvfb-run", args.data());
    std::cerr << "tesmo-render: no display and no xvfb-run; trying without a display\n";
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// An area window's scene as a new window starts it, with the camera where
// the options put it and one object to load the model into.
struct RenderScene {
    explicit RenderScene(const RenderOptions& options) {
        area.camera->SetPosition(options.camera);
        area.FitCameraToView(options.size);
        object.Root = area.objects->Create<tesmo::scene3d::DummyCube>("");
    }

    tesmo::AreaScene area;
    tesmo::ObjectRecord object;
};

}  // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    std::string error;
    if (!tesmo::render::ParseRenderOptions(std::vector<std::string>(argv + 1, argv + argc), options,
                                           error)) {
        std::cerr << "tesmo-render: " << error << "\n\n" << tesmo::render::RenderUsage();
        return 2;
    }
    if (options.help) {
        std::cout << tesmo::render::RenderUsage();
        return 0;
    }
    RestartUnderVirtualDisplay(argc, argv);
    QGuiApplication app(argc, argv);

    const QFileInfo model(QString::fromLocal8Bit(options.model.c_str()));
    const QString output =
        QFileInfo(QString::fromLocal8Bit(options.output.c_str())).absoluteFilePath();
    if (!model.isFile()) {
        std::cerr << "tesmo-render: File not found " << options.model << "\n";
        return 1;
    }
    // Names inside the model are relative to its folder, as a thing's are to
    // the thing's folder.
    QDir::setCurrent(model.absolutePath());

    RenderScene render(options);
    tesmo::HostContext host;
    tesmo::ModelLoadContext context =
        tesmo::HostModelLoadContext(host, &render.object, render.area.objects);
    context.showInformation = [](const std::string& text) {
        std::cerr << "tesmo-render: " << text << "\n";
    };
    const tesmo::ModelLoadResult loaded =
        tesmo::LoadModel(context, model.fileName().toLocal8Bit().toStdString(), nullptr);
    if (!loaded.read) {
        std::cerr << "tesmo-render: cannot read " << options.model << "\n";
        return 1;
    }
    if (!loaded.error.empty()) {
        std::cerr << "tesmo-render: " << loaded.errorFile << ":" << loaded.errorLine << ": "
                  << loaded.error << "\n";
        return 1;
    }

    tesmo::scene3d::OffscreenRenderer renderer;
    if (!renderer.IsValid()) {
        std::cerr << "tesmo-render: no OpenGL: " << renderer.Error().toStdString() << "\n";
        return 3;
    }
    tesmo::scene3d::ViewSettings settings;
    settings.background = tesmo::scene3d::Colour::FromBgr(kAreaBackground);
    const QImage picture =
        renderer.Render(render.area.scene.Root(), *render.area.camera, options.size, settings);
    if (picture.isNull()) {
        std::cerr << "tesmo-render: drawing failed\n";
        return 3;
    }
    if (!picture.save(output, "PNG")) {
        std::cerr << "tesmo-render: cannot write " << options.output << "\n";
        return 1;
    }
    std::cout << "tesmo-render: " << render.object.PartCount << " parts drawn into "
              << options.output << "\n";
    return 0;
}
