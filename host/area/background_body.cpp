/*
 * Turns a text into a background shape and applies shape, picture and colour to the three bodies
 * an AreaScene holds. ReadBackgroundShape gives the number that the other calls take, and BodyOf
 * maps that number to a node. All state lives in the scene's nodes, so showing, covering and
 * colouring are separate steps: a body can be coloured or covered while hidden.
 */
#include "host/area/background_body.h"

#include <QString>

#include <initializer_list>
#include <string>

#include "host/area/area_scene.h"
#include "scene3d/scene_error.h"

namespace tesmo {

namespace {

// Gives null for BackgroundNone and for numbers outside the enum, so callers that pass on a shape
// from outside check the result first.
scene3d::Node* BodyOf(AreaScene& scene, int shape) {
    switch (shape) {
        case BackgroundCube:
            return scene.backgroundCube;
        case BackgroundSphere:
            return scene.backgroundSphere;
        case BackgroundCylinder:
            return scene.backgroundCylinder;
        default:
            return nullptr;
    }
}

}  // namespace

// The match is case-sensitive, so "Cube" is refused. *shape is written only on a match; after
// false the caller still has its old value.
bool ReadBackgroundShape(std::string_view text, int* shape) {
    static constexpr struct {
        std::string_view word;
        std::string_view number;
        int shape;
    } kShapes[] = {{"none", "0", BackgroundNone},
                   {"cube", "1", BackgroundCube},
                   {"sphere", "2", BackgroundSphere},
                   {"cylinder", "3", BackgroundCylinder}};
    for (const auto& entry : kShapes) {
        if (text == entry.word || text == entry.number) {
            *shape = entry.shape;
            return true;
        }
    }
    return false;
}

void ShowBackgroundBody(AreaScene& scene, int shape) {
    // With BackgroundNone no s matches, so all three end up hidden.
    for (int s : {BackgroundCube, BackgroundSphere, BackgroundCylinder}) {
        BodyOf(scene, s)->SetVisible(s == shape);
    }
}

bool CoverBackgroundBody(AreaScene& scene, int shape, const std::string& path) {
    if (path.empty()) {
        // All three bodies are cleared, whatever the shape, so that one chosen later does not come
        // up with an old picture.
        for (int s : {BackgroundCube, BackgroundSphere, BackgroundCylinder}) {
            BodyOf(scene, s)->EditMaterial().textureEnabled = false;
        }
        return true;
    }
    scene3d::Node* body = BodyOf(scene, shape);
    if (body == nullptr) {
        return true;
    }
    // The picture is loaded into a copy, which replaces the body's material only after LoadTexture
    // has succeeded. Loading straight into EditMaterial() could leave a half-changed material when
    // it throws.
    scene3d::Material material = body->GetMaterial();
    try {
        material.LoadTexture(QString::fromStdString(path));
    } catch (const scene3d::SceneError&) {
        return false;
    }
    body->EditMaterial() = material;
    return true;
}

void ColourBackgroundBody(AreaScene& scene, int shape, std::uint32_t colour) {
    scene3d::Node* body = BodyOf(scene, shape);
    if (body == nullptr) {
        return;
    }
    const scene3d::Colour c = scene3d::Colour::FromBgr(colour, 0.0F);
    scene3d::Material& material = body->EditMaterial();
    material.front.ambient = c;
    material.front.diffuse = c;
}

}  // namespace tesmo
