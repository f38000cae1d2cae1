#pragma once
// Applies a part kind's own model keys (sizes, radii, divisions, line
// colour and nodes, mesh materials) to its scene object.

#include "host/scene/model/model_grammar.h"

namespace tesmo::scene3d {
class Node;
}

namespace tesmo {

// Sets what setting names on node from the latest key line's numbers:
// CubeSize from Values 1..3, divisions and angle limits from Number rounded,
// everything else from Number. A node of another class than the setting
// belongs to is left alone.
void ApplyShapeSetting(scene3d::Node& node, ShapeSetting setting, const ModelNumbers& numbers);

}  // namespace tesmo
