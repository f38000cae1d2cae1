/*
 * Reads a mesh file through Assimp and converts it into mesh parts and materials. ImportMeshFile
 * picks the reader by extension, converts the materials first, then copies the triangle meshes and
 * checks their material indices against the converted list. The importer owns the Assimp scene, so
 * whatever is needed must be copied out before the function returns. Texture trouble is absorbed
 * in ConvertMaterial, while an unreadable file or one without triangles throws SceneError.
 */
#include "scene3d/mesh_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include "scene3d/scene_error.h"

namespace tesmo::scene3d {

namespace {

// The key, type and index parameters receive the three values that each AI_MATKEY_COLOR macro
// expands to.
Colour ReadColour(const aiMaterial* source, const char* key, unsigned type, unsigned index,
                  const Colour& fallback) {
    aiColor4D colour;
    if (source->Get(key, type, index, colour) == AI_SUCCESS) {
        return {colour.r, colour.g, colour.b, colour.a};
    }
    return fallback;
}

// Looks for a texture named inside a mesh file: as written, then by its file
// name alone next to the mesh, then the same in lower case.
QString FindTexture(const QString& meshDir, QString name) {
    // Backslashes separate folders only on Windows. After the replacement, maps\Wood.BMP is tried
    // as maps/Wood.BMP, then Wood.BMP, then wood.bmp, all relative to the mesh folder.
    name.replace('\\', '/');
    const QString plain = QFileInfo(name).fileName();
    for (const QString& candidate : {QDir(meshDir).filePath(name), QDir(meshDir).filePath(plain),
                                     QDir(meshDir).filePath(plain.toLower())}) {
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return {};
}

Material ConvertMaterial(const aiMaterial* source, const QString& meshDir) {
    Material material;
    FaceColours& front = material.front;
    front.diffuse = ReadColour(source, AI_MATKEY_COLOR_DIFFUSE, front.diffuse);
    front.ambient = ReadColour(source, AI_MATKEY_COLOR_AMBIENT, front.ambient);
    front.specular = ReadColour(source, AI_MATKEY_COLOR_SPECULAR, front.specular);
    front.emission = ReadColour(source, AI_MATKEY_COLOR_EMISSIVE, front.emission);
    float shininess = 0;
    if (source->Get(AI_MATKEY_SHININESS, shininess) == AI_SUCCESS) {
        front.shininess = std::clamp(shininess, 0.0f, 128.0f);
    }
    float opacity = 1;
    // Opacity 1 keeps the diffuse alpha read above and stays opaque; 0.4 replaces that alpha with
    // 0.4 and turns blending on.
    if (source->Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS && opacity < 1) {
        front.diffuse.a = opacity;
        material.blending = BlendMode::Transparency;
    }
    // Copied only after the opacity is applied, so both sides get the same alpha.
    material.back = front;
    aiString texture;
    if (source->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) {
        const QString file = FindTexture(meshDir, QString::fromUtf8(texture.C_Str()));
        if (!file.isEmpty()) {
            try {
                // LoadTexture throws before it changes the material, so after a failure the
                // colours stand and textureMode keeps its default.
                material.LoadTexture(file);
                material.textureMode = TextureMode::Modulate;
            } catch (const SceneError&) {
                // A picture format that cannot be read leaves the mesh untextured.
            }
        }
    }
    return material;
}

}  // namespace

ImportedMesh ImportMeshFile(const QString& path) {
    const QFileInfo info(path);
    const QString ext = info.suffix().toLower();
    const std::string where = path.toStdString();
    Assimp::Importer importer;
    // The loops below rely on these steps. PreTransformVertices bakes the node transforms into the
    // vertices, so the node tree can be ignored. Triangulate splits polygons into faces of three
    // indices, and SortByPType puts points, lines and triangles into separate meshes, so a whole
    // mesh can be skipped by its type.
    const unsigned flags = aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                           aiProcess_JoinIdenticalVertices | aiProcess_PreTransformVertices |
                           aiProcess_SortByPType;
    const aiScene* scene = nullptr;
    if (ext == "prj") {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            throw SceneError("Cannot open the mesh file " + where);
        }
        const QByteArray data = file.readAll();
        // Reading from memory lets the format be given as a hint instead of being taken from the
        // file's extension.
        scene = importer.ReadFileFromMemory(data.constData(), static_cast<size_t>(data.size()),
                                            flags, "3ds");
    } else {
        if (ext.isEmpty() || !importer.IsExtensionSupported(("." + ext).toStdString())) {
            throw SceneError("Unknown mesh file kind: " + where);
        }
        scene = importer.ReadFile(QFile::encodeName(path).toStdString(), flags);
    }
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        throw SceneError("Cannot read the mesh file " + where + ": " + importer.GetErrorString());
    }

    ImportedMesh result;
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
        result.materials.push_back(ConvertMaterial(scene->mMaterials[i], info.absolutePath()));
    }
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh* mesh = scene->mMeshes[i];
        if (!(mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) {
            continue;
        }
        MeshPart part;
        part.materialIndex = mesh->mMaterialIndex < result.materials.size()
                                 ? static_cast<int>(mesh->mMaterialIndex)
                                 : -1;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            const aiVector3D& p = mesh->mVertices[v];
            const aiVector3D n = mesh->mNormals ? mesh->mNormals[v] : aiVector3D(0, 0, 1);
            const aiVector3D t =
                mesh->mTextureCoords[0] ? mesh->mTextureCoords[0][v] : aiVector3D(0, 0, 0);
            part.AddVertex({p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y});
        }
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            // A face with an index past the vertex array is dropped, because
            // OrientTrianglesToNormals, for one, uses indices without checking them.
            if (face.mNumIndices == 3 && face.mIndices[0] < mesh->mNumVertices &&
                face.mIndices[1] < mesh->mNumVertices && face.mIndices[2] < mesh->mNumVertices) {
                part.AddTriangle(face.mIndices[0], face.mIndices[1], face.mIndices[2]);
            }
        }
        if (!part.indices.empty()) {
            result.parts.push_back(std::move(part));
        }
    }
    if (result.parts.empty()) {
        throw SceneError("The mesh file " + where + " holds no triangles");
    }
    return result;
}

}  // namespace tesmo::scene3d
