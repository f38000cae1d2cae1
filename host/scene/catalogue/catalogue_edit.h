#pragma once
// Adding objects to the catalogue and removing them, as the area menu does
// it for the user: the entry texts of a framed picture and of the desktop
// ring, the picture's settings file, the next free picture id, and the
// record of removed entries that keeps the runner from entering its standard
// things again.

#include <string>
#include <utility>

#include "host/registry/registry_view.h"
#include "host/scene/catalogue/catalogue.h"

namespace tesmo {

// Host value (skipped by the catalogue, as every "%" value) listing the ids
// of the entries the user removed, "|"-separated. The runner leaves out the
// standard things it names when it enters them again (runner/installed_things).
inline constexpr const char* kRemovedEntriesValue = "%REMOVED%";
// The one desktop ring's id.
inline constexpr const char* kDesktopEntryId = "DESKTOP-1";
// The model parameter that makes the runner's thing a desktop ring.
inline constexpr const char* kDesktopParameters = "desktop";
// Tile picture of a framed picture when no thumbnail of its own was made.
inline constexpr const char* kPictureTilePicture = "pictT1.bmp";
// Side of the picture plane's longer edge, in the plane's own units: the
// size the picture thing starts with.
inline constexpr float kPicturePlaneSide = 3.0F;

// "PICT-" and the number.
std::string PictureEntryId(int number);

// The lowest number n from 1 up for which the catalogue key has neither a
// value named PICT-n nor an entry with that id (a missing key: 1).
int NextFreePictureNumber(RegistryStore& store);

// The name a picture entry shows for a picture file: the file's name without
// its folder and last extension, with "|" (the field separator) made a blank.
std::string PictureEntryName(const std::string& picturePath);

// The stored texts of the entries. programDir is the folder of the runner and
// the shipped models, ending in "/".
std::string PictureEntryText(const std::string& name, const std::string& id,
                             const std::string& tilePicture, const std::string& programDir);
std::string DesktopEntryText(const std::string& programDir);

// True when an entry already starts the desktop ring.
bool HasDesktopEntry(const Catalogue& catalogue);

// Width and height of the picture plane for a picture of this many pixels:
// the longer side kPicturePlaneSide, the other in proportion (a square when
// the size is unknown).
std::pair<float, float> PicturePlaneSize(int pixelWidth, int pixelHeight);

// The picture thing's settings file text: picture, width, height,
// description and the file a double click opens, one per line ending in
// CR LF. Empty when the picture path holds a line break (it cannot be stored).
std::string PictureSettingsText(const std::string& picturePath, std::pair<float, float> size,
                                const std::string& description);

// Writes the entry as the value named id (replacing one of that name) and
// takes id off the removed record. False when the key could not be opened or
// written.
bool AddCatalogueEntry(RegistryStore& store, const std::string& id, const std::string& text);

// Deletes every catalogue value whose entry has this id, so no tile of it
// stays, and puts id on the removed record. False when there was none or the
// store refused.
bool RemoveCatalogueEntry(RegistryStore& store, const std::string& id);

}  // namespace tesmo
