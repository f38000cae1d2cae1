#pragma once
// The large body an area window can stand inside: none, a cube, a sphere or
// a cylinder around the origin, seen from inside, coloured with the
// background colour and optionally covered with a picture.

#include <cstdint>
#include <string_view>

namespace tesmo {

class AreaScene;

enum BackgroundShape : int {
    BackgroundNone = 0,
    BackgroundCube = 1,
    BackgroundSphere = 2,
    BackgroundCylinder = 3,
};

// The shape a text names: "none"/"0", "cube"/"1", "sphere"/"2",
// "cylinder"/"3", exactly; false for any other text.
bool ReadBackgroundShape(std::string_view text, int* shape);

// Hides every background body, then shows the one of shape.
void ShowBackgroundBody(AreaScene& scene, int shape);

// Covers the body of shape with the picture file at path and switches its
// texture on. An empty path switches the textures of all three bodies off.
// With shape none nothing is loaded. False when the file is not a picture
// (the body is then left as it was).
bool CoverBackgroundBody(AreaScene& scene, int shape, const std::string& path);

// Gives the body of shape the colour (0x00BBGGRR) as its front ambient and
// diffuse colour, with alpha 0.
void ColourBackgroundBody(AreaScene& scene, int shape, std::uint32_t colour);

}  // namespace tesmo
