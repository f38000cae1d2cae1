#pragma once
// The files a model names: whether they exist, reading a model's lines and
// loading meshes by the kinds model files may name.

#include <sys/types.h>

#include <QString>

#include <string>
#include <vector>

namespace tesmo::scene3d {
class FreeForm;
}

namespace tesmo {

// A file as the kernel knows it, so that a unit naming a model that is
// already being loaded is caught whatever path it is named by.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// True when path names an existing file (a directory is not one); fills
// identity when given.
bool FileExists(const std::string& path, FileIdentity* identity = nullptr);

// A file name from a model (8-bit text) as a path for Qt.
QString FilePath(const std::string& name);

enum class FileReading { Missing, Unreadable, Read };

// Reads the lines of a model file (see SplitModelText).
FileReading ReadModelFile(const std::string& path, std::vector<std::string>& lines,
                          FileIdentity& identity);

// Loads a mesh file into mesh. The kind goes by the extension, as model files
// name it: "3ds" and "prj" (3D Studio) or "md2" (Quake II), in any case.
// Throws scene3d::SceneError for other kinds and unreadable files.
void LoadMesh(scene3d::FreeForm& mesh, const std::string& fileName);

}  // namespace tesmo
