#pragma once

#include <stdexcept>
#include <string>

namespace tesmo::scene3d {

// The one exception type of the scene layer. It is thrown when a node name
// breaks the naming rules, when a picture given as a texture cannot be read,
// and when a mesh file cannot be read. what() is the user-facing text; callers
// that load models catch it to end the load at the failing line.
class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tesmo::scene3d
