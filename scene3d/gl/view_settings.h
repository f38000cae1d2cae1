#pragma once

#include "scene3d/colour.h"

namespace tesmo::scene3d {

// How a view draws what its camera sees, apart from the scene itself.
struct ViewSettings {
    Colour background{0, 0, 0, 1};
    // Linear fog towards the background colour between the two distances.
    bool fogEnabled = false;
    float fogStart = 10;
    float fogEnd = 1000;
    // Light that reaches every surface without a light source.
    Colour sceneAmbient{0.2f, 0.2f, 0.2f, 1};
};

}  // namespace tesmo::scene3d
