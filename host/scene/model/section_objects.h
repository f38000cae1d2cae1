#pragma once
// The scene object each part-creating model section starts with.

#include <QVector3D>

#include <memory>
#include <string>

#include "host/scene/model/model_loader.h"
#include "scene3d/colour.h"

namespace tesmo::scene3d {
class Node;
}

namespace tesmo {

// Makes the scene object of a section of part kind `kind`, not yet named or
// added to a tree: a unit's holder sits at offset, a light's source is named
// with suffix, a line's far end and the light's letters come from context's
// random draws. An actor loads its default mesh at once (SceneError when it
// cannot). Kinds that create no part are a programmer error (SceneError).
std::unique_ptr<scene3d::Node> MakeSectionObject(int kind, const ModelLoadContext& context,
                                                 const std::string& suffix,
                                                 const QVector3D& offset);

// Sets the front diffuse and front ambient colour together, as the model's
// colour keys do.
void SetFrontColour(scene3d::Node& node, const scene3d::Colour& colour);

}  // namespace tesmo
