/*
 * Reads model files into lines and loads mesh files into a free form. ReadModelFile checks the
 * path and takes the file's identity through FileExists before it reads; LoadMesh checks the
 * extension before it hands over the name. Failed reads are answered with a FileReading, an
 * unknown mesh kind with a SceneError.
 */
#include "host/scene/model/model_files.h"

#include <sys/stat.h>

#include <QFile>

#include <fstream>
#include <iterator>

#include "host/scene/model/model_loader.h"
#include "scene3d/free_form.h"
#include "scene3d/scene_error.h"
#include "shared/text/text_helpers.h"

namespace tesmo {

// Directories do not count as files. The identity is device and inode, so two paths to the same
// file give the same one; it is left alone when the answer is false.
bool FileExists(const std::string& path, FileIdentity* identity) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return false;
    }
    if (identity != nullptr) {
        *identity = {st.st_dev, st.st_ino};
    }
    return true;
}

QString FilePath(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

// lines changes only when the answer is Read, but identity is already set when an existing file
// proves unreadable.
FileReading ReadModelFile(const std::string& path, std::vector<std::string>& lines,
                          FileIdentity& identity) {
    if (!FileExists(path, &identity)) {
        return FileReading::Missing;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return FileReading::Unreadable;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return FileReading::Unreadable;
    }
    lines = SplitModelText(text);
    return FileReading::Read;
}

namespace {

// Upper-casing makes the check ignore case: "ship.3ds" passes as "3DS".
bool IsKnownMeshFile(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    const std::string extension = UpperCaseText(name.substr(dot + 1));
    return extension == "3DS" || extension == "PRJ" || extension == "MD2";
}

}  // namespace

void LoadMesh(scene3d::FreeForm& mesh, const std::string& fileName) {
    if (!IsKnownMeshFile(fileName)) {
        throw scene3d::SceneError("Unknown mesh file kind: " + fileName);
    }
    mesh.LoadFromFile(FilePath(fileName));
}

}  // namespace tesmo
