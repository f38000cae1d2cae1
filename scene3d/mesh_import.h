#pragma once

#include <QString>

#include <vector>

#include "scene3d/material.h"
#include "scene3d/mesh_data.h"

namespace tesmo::scene3d {

// A mesh file's triangles (all its pieces placed in the file's space, first
// animation frame) and its materials; MeshPart::materialIndex indexes `materials`.
struct ImportedMesh {
    std::vector<MeshPart> parts;
    std::vector<Material> materials;
};

// Reads a mesh file. The kind comes from the extension: "prj" is read as 3D
// Studio, everything else as the mesh importer knows it. Textures named by
// the file's materials are looked up next to the file; missing or unreadable
// ones are left out. Throws SceneError naming the file when the kind is
// unknown or the file cannot be read.
ImportedMesh ImportMeshFile(const QString& path);

}  // namespace tesmo::scene3d
