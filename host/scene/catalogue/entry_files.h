#pragma once
// Where a catalogue entry's files are. An entry names one folder ("dir:"),
// where its program is. For the entries of this Tesmo's own runner, that
// folder holds only the program when Tesmo is installed: the shipped models
// and tile pictures are in the data folder, and the tile pictures the user's
// runs made (the objects menu's thumbnails) among the user's files.

#include <string>

#include "host/scene/catalogue/catalogue_entry.h"
#include "platform/program_folders.h"

namespace tesmo {

// The entry's own folder: Dir, or the runner's folder when Dir is empty.
std::string EntryFolder(const CatalogueEntry& entry, const platform::ProgramFolders& folders);

// The tile picture's file: the picture in the folder the entry reads its data
// from, else the one among the user's files. Empty when the entry names none
// or neither file exists.
std::string TilePicturePath(const CatalogueEntry& entry, const platform::ProgramFolders& folders);

}  // namespace tesmo
