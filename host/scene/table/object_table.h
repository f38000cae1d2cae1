#pragma once
// The object table of one host and the area numbering the commands act on.
// It lives on the GUI thread; notices to things are synchronous sends made
// through the hooks below, so the scene layer and the message layer plug in
// without the table depending on them. A host owns one table; tests make as
// many as they like.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "host/scene/table/object_records.h"
#include "shared/protocol/message_codes.h"

namespace tesmo {

// Longest wait for removed things to go.
inline constexpr int kThingsGoneWaitMs = 1000;

// Most area windows the host opens.
inline constexpr int kMaxAreas = 10;

// Window message that carries every host-to-thing notice (code in wParam).
inline constexpr std::int32_t kThingNoticeMessage = protocol::WM_USER;
// Notice code: the object with this number was removed (sent before renumbering).
inline constexpr std::int32_t kNoticeObjectRemoved =
    protocol::CodeValue(protocol::HostNotice::ObjectRemoved);
// Notice code: this is now the object's number.
inline constexpr std::int32_t kNoticeObjectAssigned =
    protocol::CodeValue(protocol::HostNotice::ObjectAssigned);

// Writes a notice's data into the thing's exchange block; called by whoever
// sends the notice, once the block may be written.
using NoticeBlockWriter = std::function<void()>;

// Seams to the message layer and the scene layer. Unset hooks are skipped.
struct TableHooks {
    // Notice to a thing window: (window handle, code, lParam, the data to
    // put in its block first or nothing), sent as kThingNoticeMessage with
    // the code as wParam.
    std::function<void(std::int32_t window, std::int32_t code, std::int32_t lParam,
                       const NoticeBlockWriter& writeBlock)>
        sendNotice;
    // Frees a part's scene object (and its subtree) when it is a direct child
    // of the object's Root, clearing the pointer's pick if it was picked.
    std::function<void(ObjectRecord& object, PartRecord& part)> freePartScene;
    // Frees what is left below the object's Root and the Root itself.
    std::function<void(ObjectRecord& object)> freeRoot;
    // Waits, serving the host's messages, until the things behind these
    // windows (which no longer own any object) have gone, at most
    // milliseconds.
    std::function<void(const std::vector<std::int32_t>& windows, int milliseconds)>
        waitForThingsToGo;
};

// The objects 1..ObjectCount() of one host, in the order they were added.
class ObjectTable {
public:
    ObjectTable() = default;
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // Number of objects in the table.
    int ObjectCount() const { return objectCount_; }

    // Object n (1..ObjectCount()) or nullptr.
    ObjectRecord* ObjectAt(int n) const;

    // Current number of the record, or 0 when it is no longer in the table.
    int NumberOf(const ObjectRecord* object) const;

    // Appends a cleared object; nullptr when the table is full.
    ObjectRecord* AddObject();

    // Removes part n (1..PartCount) of the object: frees its scene object and
    // closes the gap.
    void RemovePart(ObjectRecord& object, int n);

    // Removes every part of the object from the last to the first, then frees
    // the Root.
    void RemoveObjectParts(ObjectRecord& object);

    // Removes object n (1..ObjectCount()), telling its thing first and every
    // object that moved down its new number afterwards.
    void RemoveObject(int n);

    // Removes every object of the CurrentArea, last to first, then waits
    // (serving messages, at most kThingsGoneWaitMs) until the things left
    // without any object have gone, so that a thing started next does not
    // meet them on their way out.
    void RemoveAreaObjects();

    // Drops every object (without notices or scene work) and clears the area
    // numbering; the hooks stay.
    void Clear();

    // The seams this table calls.
    TableHooks& Hooks() { return hooks_; }

    // Sends a notice through the sendNotice hook (nothing when it is unset),
    // with writeBlock putting its data into the thing's block.
    void Notify(std::int32_t window, std::int32_t code, std::int32_t lParam,
                const NoticeBlockWriter& writeBlock = {});

    // Number of area windows created so far (1..kMaxAreas).
    std::int32_t AreaCount = 0;
    // Area index that commands, menus and the model loader act on.
    std::int32_t CurrentArea = 0;
    // Object the model loader adds parts to; cleared when that object goes.
    ObjectRecord* LoadTarget = nullptr;
    // Area index whose scene and material library the loader uses.
    std::int32_t LoadArea = 0;

private:
    // Takes object n out of the list, closing the gap; the moved records in
    // their new order.
    std::vector<ObjectRecord*> Unlink(int n);

    // Slot 0 stays empty so numbers index the records directly.
    std::array<std::unique_ptr<ObjectRecord>, kMaxObjects + 1> objects_;
    int objectCount_ = 0;
    TableHooks hooks_;
};

// Part n (1..PartCount) of the object or nullptr.
PartRecord* PartAt(ObjectRecord& object, int n);

// Clears an object record to its just-created state.
void ResetObject(ObjectRecord& object);

// Appends a cleared part to the object; nullptr when its part list is full.
PartRecord* AddPart(ObjectRecord& object);

// Clears a part record's model values, kinds, flags and speeds.
void ResetPart(PartRecord& part);

// Number of the first part whose SceneName is exactly sceneName; 0 when none.
int PartBySceneName(const ObjectRecord& object, std::string_view sceneName);

// Number of the first object started from catalogue entry `id`; 0 when none.
int ObjectByCatalogueId(const ObjectTable& objects, std::string_view id);

}  // namespace tesmo
