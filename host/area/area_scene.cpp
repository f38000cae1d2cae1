/*
 * Builds the fixed part of an area's scene in one pass of the constructor and keeps a pointer to
 * each node that other code works with. The nodes are created through the scene's root, or under
 * another node, and the class never deletes them itself. The background bodies and the demo
 * pointer start hidden and wait for other code to show them. After construction only the view
 * camera's focal length is changed here, whenever the view gets a new size.
 */
#include "host/area/area_scene.h"

#include <initializer_list>
#include <string>

namespace tesmo {

// The two cubes come before the cameras because each camera is given one of them as its target.
AreaScene::AreaScene() {
    using namespace scene3d;
    cameraCentre = scene.Root().Create<DummyCube>("CamCentr1");
    objects = scene.Root().Create<DummyCube>("DummyCube1");
    // Drawing back to front lets see-through surfaces blend over what lies behind them.
    objects->SetChildDrawOrder(ChildOrder::FarthestFirst);
    const QVector3D lights[] = {{-50, -50, -50}, {500, 500, 500}};
    for (int i = 0; i < 2; ++i) {
        // Names count from 1, so lights[0] becomes "GLLightSource1".
        auto* light = scene.Root().Create<LightSource>("GLLightSource" + std::to_string(i + 1));
        light->SetPosition(lights[i]);
        // In OpenGL a cut-off of 180 means a light that shines all round instead of in a cone.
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
    MakeBackgroundBodies();
    MakeDemoPointer();
}

void AreaScene::MakeBackgroundBodies() {
    using namespace scene3d;
    // A negative size turns the faces inwards.
    backgroundCube = scene.Root().Create<Cube>("FonKub");
    backgroundCube->SetSize(-50, -50, -50);
    backgroundSphere = scene.Root().Create<Sphere>("FonShar");
    backgroundSphere->SetRadius(-50);
    backgroundSphere->SetSlices(48);
    backgroundSphere->SetStacks(48);
    Material& sphere = backgroundSphere->EditMaterial();
    sphere.front.ambient = {1, 1, 1, 1};
    sphere.front.diffuse = {1, 1, 1, 1};
    sphere.front.emission = {0.231373F, 0.223529F, 0.215686F, 1};
    sphere.front.specular = {0.309804F, 0.301961F, 0.27451F, 1};
    sphere.back.diffuse = {1, 1, 1, 1};
    sphere.textureMode = TextureMode::Modulate;
    backgroundCylinder = scene.Root().Create<Cylinder>("FonCil");
    backgroundCylinder->SetTopRadius(50);
    backgroundCylinder->SetBottomRadius(50);
    backgroundCylinder->SetHeight(100);
    backgroundCylinder->SetSlices(48);
    backgroundCylinder->SetStacks(48);
    backgroundCylinder->SetParts({true, false, false});
    // Mirroring on all three axes reverses the winding of the faces, which does for the cylinder
    // what the negative sizes do for the cube and the sphere.
    backgroundCylinder->SetScale({-1, -1, -1});
    for (Node* body :
         std::initializer_list<Node*>{backgroundCube, backgroundSphere, backgroundCylinder}) {
        body->SetDirection({0, 0, -1});
        body->SetUp({0, -1, 0});
        body->SetVisible(false);
    }
}

void AreaScene::MakeDemoPointer() {
    using namespace scene3d;
    demoPointer = scene.Root().Create<DummyCube>("ukaz");
    demoPointer->SetVisible(false);
    // The cone is a child of the holder, so showing or moving the holder is enough.
    demoPointerCone = demoPointer->Create<Cylinder>("ukaz_str");
    demoPointerCone->SetHeight(2);
    demoPointerCone->SetBottomRadius(0.5F);
    demoPointerCone->SetTopRadius(0.01F);
    demoPointerCone->SetSlices(4);
    demoPointerCone->SetStacks(4);
    demoPointerCone->SetDirection({0, -1, 0});
    demoPointerCone->SetUp({0, 0, 1});
    Material& cone = demoPointerCone->EditMaterial();
    cone.front.ambient = {0.278431F, 0.52549F, 0.278431F, 1};
    cone.front.diffuse = {0.301961F, 0.65098F, 0.333333F, 1};
}

void AreaScene::FitCameraToView(QSize viewSize) {
    // Only the width counts: a view 800 pixels wide gets a focal length of 100, whatever its
    // height.
    camera->SetFocalLength(static_cast<float>(viewSize.width()) / 8.0F);
}

}  // namespace tesmo
