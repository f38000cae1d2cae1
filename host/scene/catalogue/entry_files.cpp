/*
 * Works out an entry's folder and finds its tile picture on disk, trying the data folder before
 * the user's.
 */
#include "host/scene/catalogue/entry_files.h"

#include "shared/text/path_checks.h"

namespace tesmo {

std::string EntryFolder(const CatalogueEntry& entry, const platform::ProgramFolders& folders) {
    return entry.Dir.empty() ? folders.Runner : entry.Dir;
}

std::string TilePicturePath(const CatalogueEntry& entry, const platform::ProgramFolders& folders) {
    if (entry.Picture.empty()) {
        return {};
    }
    for (const std::string& folder :
         {platform::DataFolderOf(folders, EntryFolder(entry, folders)), folders.User}) {
        // Folder and name are joined without a separator, so both folders must end in "/".
        if (RegularFileExists(folder + entry.Picture)) {
            return folder + entry.Picture;
        }
    }
    return {};
}

}  // namespace tesmo
