#pragma once
// Kind codes of model parts. The numbers travel over the thing protocol and
// appear in model files, so they never change.

#include <cstdint>

namespace tesmo {

// What kind of scene object a part is; the code the loader takes from the
// model's section word and a thing names when it creates a part.
enum PartKind : std::int32_t {
    PartKindNone = 0,
    PartKindCube = 1,         // "cube"
    PartKindSphere = 2,       // "sphere"
    PartKindCone = 3,         // "cone"
    PartKindCylinder = 4,     // "cylinder"
    PartKindCamera = 5,       // "camera": model section without a part
    PartKindPlane = 7,        // "plane"
    PartKindEnvironment = 8,  // "envir": model section without a part
    PartKindFreeForm = 9,     // "freeform": a static mesh
    PartKindLight = 10,       // "light": a cube carrying a light source
    PartKindLine = 11,        // "line"
    PartKindActor = 14,       // "actor": an animated mesh
    PartKindUnit = 15,        // "unit": invisible cube holding a sub-model
    PartKindSprite = 16,      // "sprite"
    PartKindSplash = 18,      // "zastavka": model section without a part
    PartKindView = 19,        // "view": model section without a part
    PartKindArea = 20,        // "uobl": model section without a part
    PartKindDummyCube = 21,   // "dummycube"
    PartKindDisk = 23,        // "disk"
    PartKindTube = 24,        // "tube": an annulus
    PartKindData = 26,        // "data": model section without a part
    PartKindTorus = 27,       // "torus"
    PartKindPointer = 28,     // "pointer": an arrow line
};

}  // namespace tesmo
