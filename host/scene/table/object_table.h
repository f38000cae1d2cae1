#pragma once
// The host-wide object table and the area numbering the commands act on. All of
// it lives on the GUI thread; notices to things are synchronous sends made
// through the hooks below, so the scene layer and the message layer plug in
// without the table depending on them.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "host/scene/table/object_records.h"
#include "shared/protocol/message_codes.h"

namespace tesmo {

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

// The host-wide tables.
struct HostTables {
    // Objects 1..ObjectCount in the order they were added; slot 0 stays empty.
    std::array<std::unique_ptr<TPredmetType>, kMaxObjects + 1> Objects;
    // Number of objects in the table.
    std::int32_t ObjectCount = 0;
    // Number of area windows created so far (1..kMaxAreas).
    std::int32_t AreaCount = 0;
    // Area index that commands, menus and the model loader act on.
    std::int32_t CurrentArea = 0;
    // Object the model loader adds parts to; cleared when that object goes.
    TPredmetType* LoadTarget = nullptr;
    // Area index whose scene and material library the loader uses.
    std::int32_t LoadArea = 0;
};

// Seams to the message layer and the scene layer. Unset hooks are skipped.
struct TableHooks {
    // Synchronous notice to a thing window: (window handle, code, lParam),
    // sent as kThingNoticeMessage with the code as wParam.
    std::function<void(std::int32_t window, std::int32_t code, std::int32_t lParam)> sendNotice;
    // Frees a part's scene object (and its subtree) when it is a direct child
    // of the object's Root, clearing the pointer's pick if it was picked.
    std::function<void(TPredmetType& object, obtip& part)> freePartScene;
    // Frees what is left below the object's Root and the Root itself.
    std::function<void(TPredmetType& object)> freeRoot;
    // Waits this many milliseconds while the host keeps serving its messages.
    std::function<void(int milliseconds)> waitServingMessages;
};

// The one copy of the tables.
HostTables& Tables();

// The one set of hooks.
TableHooks& Hooks();

// Drops every object and clears the counters and hooks (host shutdown, tests).
void ResetTables();

// Object n (1..ObjectCount) or nullptr.
TPredmetType* ObjectAt(int n);

// Part n (1..PartCount) of the object or nullptr.
obtip* PartAt(TPredmetType& object, int n);

// Appends a cleared object; nullptr when the table is full.
TPredmetType* AddObject();

// Clears an object record to its just-created state.
void ResetObject(TPredmetType& object);

// Appends a cleared part to the object; nullptr when its part list is full.
obtip* AddPart(TPredmetType& object);

// Clears a part record's model values, kinds, flags and speeds.
void ResetPart(obtip& part);

// Number of the first part whose SceneName is exactly sceneName; 0 when none.
int PartBySceneName(const TPredmetType& object, std::string_view sceneName);

// Removes part n (1..PartCount): frees its scene object and closes the gap.
void RemovePart(TPredmetType& object, int n);

// Removes every part from the last to the first, then frees the Root.
void RemoveObjectParts(TPredmetType& object);

// Removes object n (1..ObjectCount), telling its thing first and every object
// that moved down its new number afterwards.
void RemoveObject(int n);

// Removes every object of the CurrentArea, last to first, then waits 1000 ms
// serving messages so the things can settle.
void RemoveAreaObjects();

}  // namespace tesmo
