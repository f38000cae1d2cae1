// A view file or an HTML page with view tags: the tag reader, then loading
// the view into a host whose catalogue entries each bring one object. The
// records the page names are written back as a view and must read back with
// the same names and ids.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/context/host_context.h"
#include "host/scene/model/scene_parts.h"
#include "host/scene/view/view_file.h"
#include "host/scene/view/view_tags.h"
#include "scene3d/helpers.h"
#include "scene3d/scene.h"

using namespace tesmo;

namespace {

// What a view writes between double quotes unchanged.
bool Quotable(const std::string& text) {
    // An empty text passes, as it holds none of these characters.
    return text.find_first_of("\">\r\n") == std::string::npos;
}

// Gives the first parameter with a matching key when there are several, or null when there is
// none, which keeps a missing value apart from an empty one. The pointer leads into the tag, so it
// is good only while the tag lives unchanged.
const std::string* ParameterValue(const MarkupTag& tag, std::string_view key) {
    for (const TagParameter& parameter : tag.parameters) {
        if (SameKey(parameter.key, key)) {
            return &parameter.value;
        }
    }
    return nullptr;
}

void CheckWrittenViewReadsBack(const std::vector<MarkupTag>& tags) {
    std::vector<ViewObjectRecord> records;
    for (const MarkupTag& tag : tags) {
        const std::string* name = ParameterValue(tag, "name");
        const std::string* id = ParameterValue(tag, "id");
        // The null test on name has to come before it is read. A tag without an id is kept, but
        // one whose name or id could not be written unchanged is left out, as it could not be
        // compared.
        if (IsViewTag(tag) && name != nullptr && Quotable(*name) &&
            (id == nullptr || Quotable(*id))) {
            ViewObjectRecord record;
            record.catalogueId = *name;
            // A missing id becomes an empty one, and the check below then wants the id parameter
            // present and empty.
            record.instanceId = id != nullptr ? *id : "";
            records.push_back(record);
        }
    }
    const std::vector<MarkupTag> back = ReadMarkupTags(FormatView(records, QVector3D(1, 2, 3)));
    // Two records must give three tags. This also keeps back[i] in range below, where tag i is
    // compared with record i, so the records' tags come first.
    fuzz::Require(back.size() == records.size() + 1, "one tag per record and the camera's");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string* name = ParameterValue(back[i], "name");
        const std::string* id = ParameterValue(back[i], "id");
        fuzz::Require(name != nullptr && *name == records[i].catalogueId,
                      "a written name reads back");
        fuzz::Require(id != nullptr && *id == records[i].instanceId, "a written id reads back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // These tags serve only the written-back check; the load below gets the raw text.
    const std::vector<MarkupTag> tags = ReadMarkupTags(text);
    CheckWrittenViewReadsBack(tags);

    scene3d::Scene scene;
    HostContext host;
    host.random = RandomSource(1);
    InstallSceneRemovalHooks(host.objects);
    scene3d::DummyCube* top = scene.Root().Create<scene3d::DummyCube>("DummyCube1");
    host.areaScenes = [top](int area) -> scene3d::Node* { return area == 1 ? top : nullptr; };
    host.objects.AreaCount = 1;
    host.objects.CurrentArea = 1;
    QVector3D camera;
    // Holds the camera for the two functions below, which refer to it, so a position that is set
    // is the one read next.
    ViewArea area;
    area.cameraPosition = [&camera] { return camera; };
    area.setCameraPosition = [&camera](const QVector3D& p) { camera = p; };
    // Adds the object before returning, where the camera's record adds none. AddObject can give
    // null, and the entry then brings no object.
    area.startCatalogueEntry = [&](const std::string& id) {
        if (id == kCameraRecordName) {
            return;
        }
        if (ObjectRecord* object = host.objects.AddObject()) {
            object->CatalogueId = id;
            object->AreaIndex = 1;
            object->Root = top->Create<scene3d::DummyCube>("");
        }
    };
    // Nothing to wait for, since each entry's object is already in the table.
    area.processPendingMessages = [] {};
    LoadViewText(host, area, text);
    host.objects.Clear();
    return 0;
}
