/*
 * Holds the pieces and materials imported from a mesh file and hands them to the node's mesh
 * building and material lookup.
 */
#include "scene3d/free_form.h"

#include "scene3d/mesh_import.h"

namespace tesmo::scene3d {

void FreeForm::LoadFromFile(const QString& path) {
    // Import comes before the first assignment, so an exception leaves the members untouched.
    ImportedMesh imported = ImportMeshFile(path);
    fileName_ = path;
    source_ = std::move(imported.parts);
    meshMaterials_ = std::move(imported.materials);
    GeometryChanged();
}

void FreeForm::SetUseMeshMaterials(bool on) {
    AssignAndMark(useMeshMaterials_, on);
}

const Material& FreeForm::PartMaterial(int materialIndex) const {
    // With three mesh materials, indices -1 and 3 both fall back to the node's own material.
    if (useMeshMaterials_ && materialIndex >= 0 &&
        static_cast<size_t>(materialIndex) < meshMaterials_.size()) {
        return meshMaterials_[static_cast<size_t>(materialIndex)];
    }
    return GetMaterial();
}

void FreeForm::BuildMesh(MeshData& mesh) const {
    mesh.parts = source_;
}

}  // namespace tesmo::scene3d
