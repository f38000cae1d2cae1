/*
 * Turns the objects of the current area into a text of tags and back again. SaveView collects one
 * record per object, asking things to save their settings on the way, and FormatView writes the
 * records out with the camera last. LoadViewText goes the other way, handing one view tag at a
 * time to ApplyViewTag and serving messages in between. Object poses are read from and written to
 * the root node, and rotations keep the order roll, turn, pitch in both directions.
 */
#include "host/scene/view/view_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "host/context/host_context.h"
#include "host/scene/view/view_tags.h"
#include "platform/safe_file_write.h"
#include "scene3d/helpers.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/message_codes.h"
#include "shared/text/number_reading.h"
#include "shared/text/text_helpers.h"

namespace tesmo {

namespace {

std::string Triple(const QVector3D& v) {
    return ViewNumber(v.x()) + "," + ViewNumber(v.y()) + "," + ViewNumber(v.z());
}

// Tells the object's thing to save its settings to settingsFile: the name as
// a short text at the start of the thing's block, then the notice.
void AskToSaveSettings(ObjectTable& objects, ObjectRecord& object, int number,
                       const std::string& settingsFile) {
    if (object.ThingWindow == 0 || object.ExchangeSize < protocol::kExchangeBlockSize ||
        !protocol::FitsShortText(settingsFile, "tesmo: the settings file")) {
        return;  // no thing, no block to hand it the name in, or a name too long for it
    }
    // The writer may hold references to object and settingsFile because the notice is a
    // synchronous send; a writer kept for later could outlive both.
    objects.Notify(object.ThingWindow, protocol::CodeValue(protocol::HostNotice::SaveThingSettings),
                   256 + number, [&object, &settingsFile] {
                       protocol::WritePText(
                           protocol::BlockAt(reinterpret_cast<std::uint8_t*>(object.ExchangeView)),
                           settingsFile);
                   });
}

// Where the parameters of a view tag go.
enum class RecordMode { Object, Camera };

void ApplyViewTag(HostContext& host, const ViewArea& area, const MarkupTag& tag) {
    // A tag addresses an object until a name parameter says otherwise, and the chosen mode holds
    // for the parameters after it.
    RecordMode mode = RecordMode::Object;
    for (const TagParameter& parameter : tag.parameters) {
        // Each parameter addresses whatever object is newest at that moment:
        // a thing started by "name" may have registered meanwhile.
        ObjectTable& objects = host.objects;
        ObjectRecord* newest = objects.ObjectAt(objects.ObjectCount());
        scene3d::Node* root =
            newest != nullptr ? static_cast<scene3d::Node*>(newest->Root) : nullptr;
        // False in camera mode, and also when the table is empty or the newest object has no root,
        // in which case object parameters are skipped.
        const bool onObject = mode == RecordMode::Object && root != nullptr;
        if (SameKey(parameter.key, "name")) {
            // The camera name must match in exact case, unlike the keys. The start hook is called
            // with it as well, relying on unknown ids starting nothing.
            mode = parameter.value == kCameraRecordName ? RecordMode::Camera : RecordMode::Object;
            if (area.startCatalogueEntry) {
                area.startCatalogueEntry(parameter.value);
            }
        } else if (SameKey(parameter.key, "pos")) {
            if (onObject) {
                root->SetPosition(ReadViewTriple(parameter.value, root->Position()));
            } else if (mode == RecordMode::Camera && area.setCameraPosition &&
                       area.cameraPosition) {
                // The present position fills in coordinates the value leaves out, hence the test
                // for both hooks.
                area.setCameraPosition(ReadViewTriple(parameter.value, area.cameraPosition()));
            }
        } else if (SameKey(parameter.key, "ang")) {
            if (onObject) {
                const QVector3D angles = ReadViewTriple(
                    parameter.value,
                    QVector3D(root->RollAngle(), root->TurnAngle(), root->PitchAngle()));
                root->SetRollAngle(angles.x());
                root->SetTurnAngle(angles.y());
                root->SetPitchAngle(angles.z());
            }
        } else if (SameKey(parameter.key, "scl")) {
            if (onObject) {
                root->SetScale(ReadViewTriple(parameter.value, root->Scale()));
            }
        }
    }
}

}  // namespace

std::string ViewNumber(float value) {
    // Room for the longest finite float: 39 digits before the point, the sign, the point, five
    // decimals and the end mark make 47 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%.5f", static_cast<double>(value));
    std::string out(text);
    // A value that rounds to zero is written without a sign.
    if (out == "-0.00000") {
        out = "0.00000";
    }
    return out;
}

std::string FormatView(const std::vector<ViewObjectRecord>& objects,
                       const QVector3D& cameraPosition) {
    std::string text;
    for (const ViewObjectRecord& o : objects) {
        // The name goes first because loading applies parameters from left to right: it has to
        // start the entry, or switch to the camera, before pos is met.
        text += "<tesmo name=\"" + o.catalogueId + "\" id=\"" + o.instanceId + "\" \r\n";
        text += " pos=\"" + Triple(o.position) + "\" ang=\"" + Triple(o.angles) + "\" scl=\"" +
                Triple(o.scale) + "\">\r\n";
    }
    text += "<tesmo name=\"" + std::string(kCameraRecordName) + "\"\r\n";
    text += " pos=\"" + Triple(cameraPosition) + "\">\r\n";
    return text;
}

QVector3D ReadViewTriple(std::string_view text, QVector3D current) {
    const std::vector<std::string> pieces = SplitText(text, ",");
    // The value "5,6" with current (1,2,3) gives (5,6,3); a fourth piece would be ignored.
    for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) {
        current[static_cast<int>(i)] = static_cast<float>(ReadNumber(pieces[i]));
    }
    return current;
}

bool SaveView(HostContext& host, const ViewArea& area, const std::string& fileName,
              const std::string& settingsFile, const platform::WriteBytesFunction& writeBytes) {
    ObjectTable& objects = host.objects;
    std::vector<ViewObjectRecord> records;
    // The count is read afresh on each turn, since a thing may add or remove objects while it
    // answers the notice.
    for (int n = 1; n <= objects.ObjectCount(); ++n) {
        ObjectRecord* object = objects.ObjectAt(n);
        if (object == nullptr || object->AreaIndex != objects.CurrentArea) {
            continue;
        }
        AskToSaveSettings(objects, *object, n, settingsFile);
        // The thing may have changed the table while it saved.
        object = objects.ObjectAt(n);
        if (object == nullptr || object->AreaIndex != objects.CurrentArea) {
            continue;
        }
        ViewObjectRecord record;
        record.catalogueId = object->CatalogueId;
        record.instanceId = object->InstanceId;
        // Without a root the record keeps its defaults: position and angles zero, scale 1.
        if (const scene3d::Node* root = object->Root) {
            record.position = root->Position();
            record.angles = QVector3D(root->RollAngle(), root->TurnAngle(), root->PitchAngle());
            record.scale = root->Scale();
        }
        records.push_back(std::move(record));
    }
    const QVector3D camera = area.cameraPosition ? area.cameraPosition() : QVector3D();
    // The text is complete before the file is touched, and an unset camera hook is written as
    // 0,0,0.
    return platform::ReplaceFileContent(fileName, FormatView(records, camera), writeBytes);
}

bool LoadView(HostContext& host, const ViewArea& area, const std::string& fileName) {
    // Binary mode keeps the bytes as stored, CR LF included. A file that opens but holds no tags
    // still counts as loaded.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole file is read before the first tag is applied, so a read error leaves the table
    // untouched.
    if (in.bad()) {
        return false;
    }
    LoadViewText(host, area, text);
    return true;
}

void LoadViewText(HostContext& host, const ViewArea& area, std::string_view text) {
    for (const MarkupTag& tag : ReadMarkupTags(text)) {
        if (IsViewTag(tag)) {
            ApplyViewTag(host, area, tag);
        }
        // Served after each tag, other markup included, so that things started by one tag can
        // register before the next tag looks for the newest object.
        if (area.processPendingMessages) {
            area.processPendingMessages();
        }
    }
}

}  // namespace tesmo
