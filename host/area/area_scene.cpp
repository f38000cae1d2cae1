#include "host/area/area_scene.h"

#include <string>

namespace tesmo {

AreaScene::AreaScene() {
    using namespace scene3d;
    cameraCentre = scene.Root().Create<DummyCube>("CamCentr1");
    objects = scene.Root().Create<DummyCube>("DummyCube1");
    objects->SetChildDrawOrder(ChildOrder::FarthestFirst);
    const QVector3D lights[] = {{-50, -50, -50}, {500, 500, 500}};
    for (int i = 0; i < 2; ++i) {
        auto* light = scene.Root().Create<LightSource>("GLLightSource" + std::to_string(i + 1));
        light->SetPosition(lights[i]);
        light->SetSpotCutOff(180);
    }
    camera = scene.Root().Create<Camera>("GLCamera1");
    camera->SetPosition({kViewCameraX, kViewCameraY, kViewCameraZ});
    camera->SetTarget(cameraCentre);
    camera->SetDepthOfView(kViewCameraDepth);
    zoomCamera = scene.Root().Create<Camera>("GLZoomCam");
    zoomCamera->SetPosition({kZoomCameraX, kZoomCameraY, kZoomCameraZ});
    zoomCamera->SetTarget(objects);
    zoomCamera->SetDepthOfView(kZoomCameraDepth);
    zoomCamera->SetFocalLength(kZoomCameraFocalLength);
}

void AreaScene::FitCameraToView(QSize viewSize) {
    camera->SetFocalLength(static_cast<float>(viewSize.width()) / 8.0F);
}

}  // namespace tesmo
