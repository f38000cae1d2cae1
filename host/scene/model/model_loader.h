#pragma once
// Loads ".gkv" models into an object: one scene object per section below the
// object's Root, one part record each, names made unique with a per-load
// suffix, and parts hung under the parts they name as parents.

#include <functional>
#include <string>
#include <vector>

#include "host/scene/table/object_records.h"

namespace tesmo::scene3d {
class Node;
}

namespace tesmo {

struct HostContext;

// Everything a load works with besides the model itself.
struct ModelLoadContext {
    // The object the parts go to; its Root must be set.
    ObjectRecord* target = nullptr;
    // The area scene's DummyCube1: scene names are kept unique below it.
    scene3d::Node* sceneTop = nullptr;
    // Draws the letters of each load's suffix (consonant, vowel, ...).
    std::function<std::string(int)> randomSyllables;
    // Draws the letters of replacement scene names and light names.
    std::function<std::string(int)> randomLetters;
    // Draws one coordinate of a new line's far end, in [-5, 5).
    std::function<float()> randomLineCoordinate;
    // Shows an information message (a missing top-level model file).
    std::function<void(const std::string&)> showInformation;
};

// A context for target and sceneTop with the host's random source and the
// platform's message box.
ModelLoadContext HostModelLoadContext(HostContext& host, ObjectRecord* target,
                                      scene3d::Node* sceneTop);

// What became of a load.
struct ModelLoadResult {
    // False when the top-level model file is missing or unreadable: nothing loaded.
    bool read = false;
    // Empty on success; otherwise the error that ended the load. The parts
    // created up to that line stay, parents were not resolved, and callers
    // skip their remaining steps for the command.
    std::string error;
    // The model file ("" for given lines) and the 1-based line the error came
    // from; for an error inside a sub-model, the sub-model's.
    std::string errorFile;
    int errorLine = 0;

    bool Ok() const { return read && error.empty(); }
};

// Loads a model into context.target: from lines when given (fileName is then
// unused), otherwise from the text file fileName. The offset is added to the
// positions of top-level parts; it is (0, 0, 0) except for sub-models, which
// the loader itself loads at their unit's position. Relative file names in
// the model resolve against the current directory.
[[nodiscard]] ModelLoadResult LoadModel(const ModelLoadContext& context,
                                        const std::string& fileName,
                                        const std::vector<std::string>* lines, float offsetX = 0,
                                        float offsetY = 0, float offsetZ = 0);

// The host's form: loads into the host's LoadTarget in the scene of its
// LoadArea window. Without a LoadTarget (or its Root, or the area's scene)
// nothing is loaded and the result says why.
[[nodiscard]] ModelLoadResult LoadModel(HostContext& host, const std::string& fileName,
                                        const std::vector<std::string>* lines, float offsetX = 0,
                                        float offsetY = 0, float offsetZ = 0);

// The lines of a model text: split at line feeds, a carriage return before
// each dropped, no empty last line after a final line end.
std::vector<std::string> SplitModelText(std::string_view text);

}  // namespace tesmo
