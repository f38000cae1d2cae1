#pragma once

#include <QVector3D>

#include "scene3d/camera.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"

namespace tesmo::scene3d {

// A scene laid out like an area window's: `DummyCube1` holding the objects,
// and `GLCamera1` aimed at `CamCentr1` at the origin with the focal length
// the window gives it (view width / 8).
struct AreaScene {
    AreaScene(const QVector3D& cameraAt, int viewWidth) {
        top = scene.Root().Create<DummyCube>("DummyCube1");
        Node* centre = scene.Root().Create<Node>("CamCentr1");
        camera = scene.Root().Create<Camera>("GLCamera1");
        camera->SetPosition(cameraAt);
        camera->SetTarget(centre);
        camera->SetFocalLength(static_cast<float>(viewWidth) / 8.0f);
        camera->SetDepthOfView(10000);
    }

    Scene scene;
    DummyCube* top = nullptr;
    Camera* camera = nullptr;
};

}  // namespace tesmo::scene3d
