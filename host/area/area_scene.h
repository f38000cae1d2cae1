#pragma once
// The scene every area window starts with: the point the camera looks at, the
// parent of all loaded objects, two lights and the two cameras. The names are
// the ones models and saved views refer to.

#include <QSize>

#include "scene3d/camera.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"
#include "scene3d/shapes.h"

namespace tesmo {

// Where the view camera starts and what it sees.
inline constexpr float kViewCameraX = 15, kViewCameraY = 20, kViewCameraZ = 10;
inline constexpr float kViewCameraDepth = 10000;
// The close-up camera of the first area window.
inline constexpr float kZoomCameraX = 20, kZoomCameraY = 7, kZoomCameraZ = 5;
inline constexpr float kZoomCameraDepth = 100;
inline constexpr float kZoomCameraFocalLength = 150;

class AreaScene {
public:
    AreaScene();
    AreaScene(const AreaScene&) = delete;
    AreaScene& operator=(const AreaScene&) = delete;

    // The view camera's focal length for a view this wide (width / 8).
    void FitCameraToView(QSize viewSize);

    scene3d::Scene scene;
    // "CamCentr1": what the view camera looks at until an object registers.
    scene3d::DummyCube* cameraCentre = nullptr;
    // "DummyCube1": the parent of every loaded object's root.
    scene3d::DummyCube* objects = nullptr;
    // "GLCamera1": the view's camera.
    scene3d::Camera* camera = nullptr;
    // "GLZoomCam": the camera of a close-up window.
    scene3d::Camera* zoomCamera = nullptr;
    // The background bodies, seen from inside, all hidden until chosen:
    // "FonKub", "FonShar", "FonCil".
    scene3d::Cube* backgroundCube = nullptr;
    scene3d::Sphere* backgroundSphere = nullptr;
    scene3d::Cylinder* backgroundCylinder = nullptr;
    // The demo's pointer: a small green cone ("ukaz_str") under a hidden
    // holder ("ukaz") that is placed at the part a hint explains.
    scene3d::DummyCube* demoPointer = nullptr;
    scene3d::Cylinder* demoPointerCone = nullptr;

private:
    void MakeBackgroundBodies();
    void MakeDemoPointer();
};

}  // namespace tesmo
