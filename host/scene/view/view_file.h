#pragma once
// Saved views: which catalogue objects an area window shows, where each
// object's root stands, how it is turned and scaled, and where the camera is.
// Saving writes one record per object of the current area and one for the
// camera; loading starts each named catalogue entry again and places the
// object that entry brings.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QVector3D>

#include "platform/safe_file_write.h"

namespace tesmo {

struct HostContext;

// The name a camera record carries instead of a catalogue id.
inline constexpr std::string_view kCameraRecordName = "CAMERA";

// What one saved object record holds.
struct ViewObjectRecord {
    std::string catalogueId;
    std::string instanceId;
    QVector3D position;
    // Roll, turn and pitch in degrees.
    QVector3D angles;
    QVector3D scale{1, 1, 1};
};

// A number as views write it: fixed point with five decimals ("-2.50000").
std::string ViewNumber(float value);

// The text of a view: the object records in order, then the camera record,
// each as two lines ending in CR LF.
std::string FormatView(const std::vector<ViewObjectRecord>& objects,
                       const QVector3D& cameraPosition);

// Reads up to three comma-separated numbers into x, y and z; numbers that are
// not there leave their coordinate as it was.
QVector3D ReadViewTriple(std::string_view text, QVector3D current);

// What saving and loading need from the area window being saved or loaded.
struct ViewArea {
    // The current area's camera position.
    std::function<QVector3D()> cameraPosition;
    // Moves the current area's camera.
    std::function<void(const QVector3D&)> setCameraPosition;
    // Starts the catalogue entry with this id; the thing it starts registers
    // as the newest object. Unknown ids start nothing.
    std::function<void(const std::string& catalogueId)> startCatalogueEntry;
    // Lets the host serve pending messages (things registering, repaints).
    std::function<void()> processPendingMessages;
};

// Writes the view of the host's CurrentArea to fileName, first asking each of
// its objects' things to save their settings to settingsFile. The file is
// replaced whole: a write that fails part-way leaves the old view. False when
// the file could not be written.
bool SaveView(HostContext& host, const ViewArea& area, const std::string& fileName,
              const std::string& settingsFile, const platform::WriteBytesFunction& writeBytes = {});

// Restores a view into the host's CurrentArea from a view file or an HTML
// page with view tags; the caller removed the area's objects before. False,
// with nothing done, when the file does not exist or cannot be read.
bool LoadView(HostContext& host, const ViewArea& area, const std::string& fileName);

// The same from the text of such a file.
void LoadViewText(HostContext& host, const ViewArea& area, std::string_view text);

}  // namespace tesmo
