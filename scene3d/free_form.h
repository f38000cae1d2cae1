#pragma once

#include <QString>

#include <vector>

#include "scene3d/material.h"
#include "scene3d/mesh_data.h"
#include "scene3d/node.h"

namespace tesmo::scene3d {

// A mesh read from a file (3D Studio ".3ds", ".prj" read as 3D Studio, Quake II
// ".md2" and the other formats mesh_import.h reads). The mesh's own materials
// are used when UseMeshMaterials is on; otherwise every piece uses the node's
// material.
class FreeForm : public Node {
public:
    // Replaces the mesh with the file's; throws SceneError when the file cannot
    // be read or its kind is unknown (the node keeps its previous mesh then).
    void LoadFromFile(const QString& path);
    const QString& FileName() const { return fileName_; }
    bool UseMeshMaterials() const { return useMeshMaterials_; }
    void SetUseMeshMaterials(bool on);
    const std::vector<Material>& MeshMaterials() const { return meshMaterials_; }
    const Material& PartMaterial(int materialIndex) const override;

protected:
    void BuildMesh(MeshData& mesh) const override;

private:
    QString fileName_;
    bool useMeshMaterials_ = true;
    std::vector<MeshPart> source_;
    std::vector<Material> meshMaterials_;
};

// An animated mesh (Quake II models and the like). It shows the first frame
// of its animation.
class Actor : public FreeForm {};

}  // namespace tesmo::scene3d
