/*
 * Keeps the numbered objects and their numbered parts, both packed from slot 1, so a removal
 * shifts later entries down and renumbers them. RemoveObject sends a notice, frees the scene side
 * through the hooks, unlinks the record and then announces the new numbers of the objects that
 * moved. Code run by a notice or hook may change the table, so objects are found again by pointer
 * afterwards. Each hook may be unset, and its step is then skipped.
 */
#include "host/scene/table/object_table.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tesmo {

ObjectRecord* ObjectTable::ObjectAt(int n) const {
    // The range is tested before the slot is read, so callers may pass 0, meaning none, or a
    // number that has gone stale.
    return n >= 1 && n <= objectCount_ ? objects_[n].get() : nullptr;
}

// Notices are synchronous and a thing may change the table while one is
// handled, so callers look positions up again after every send.
int ObjectTable::NumberOf(const ObjectRecord* object) const {
    // Only addresses are compared and object is never followed, so a record that has left the
    // table simply yields 0.
    for (int i = 1; i <= objectCount_; ++i) {
        if (objects_[i].get() == object) {
            return i;
        }
    }
    return 0;
}

void ObjectTable::Notify(std::int32_t window, std::int32_t code, std::int32_t lParam,
                         const NoticeBlockWriter& writeBlock) {
    if (hooks_.sendNotice) {
        hooks_.sendNotice(window, code, lParam, writeBlock);
    }
}

void ObjectTable::Clear() {
    // Drops the records without running a hook or sending a notice, unlike RemoveObject.
    for (auto& slot : objects_) {
        slot.reset();
    }
    objectCount_ = 0;
    AreaCount = 0;
    CurrentArea = 0;
    LoadTarget = nullptr;
    LoadArea = 0;
}

ObjectRecord* ObjectTable::AddObject() {
    if (objectCount_ >= kMaxObjects) {
        return nullptr;
    }
    auto added = std::make_unique<ObjectRecord>();
    ResetObject(*added);
    objects_[objectCount_ + 1] = std::move(added);
    // Counted only once the slot is filled, so a failed allocation above leaves the table as it
    // was.
    ++objectCount_;
    return objects_[objectCount_].get();
}

void ObjectTable::RemovePart(ObjectRecord& object, int n) {
    if (n < 1 || n > object.PartCount) {
        return;
    }
    // Called while the record is still in its slot, because the hook reads its SceneObject and may
    // clear it.
    if (hooks_.freePartScene && object.Parts[n]) {
        hooks_.freePartScene(object, *object.Parts[n]);
    }
    std::unique_ptr<PartRecord> gone = std::move(object.Parts[n]);
    // Removing part 2 of 5 moves parts 3, 4 and 5 to slots 2, 3 and 4; slot 5 is left empty by the
    // last move.
    for (int i = n; i < object.PartCount; ++i) {
        object.Parts[i] = std::move(object.Parts[i + 1]);
    }
    --object.PartCount;
}

void ObjectTable::RemoveObjectParts(ObjectRecord& object) {
    // Going from the last part down means nothing has to be shifted. The Root follows afterwards,
    // since freePartScene compares each node's parent with it.
    for (int n = object.PartCount; n >= 1; --n) {
        RemovePart(object, n);
    }
    if (hooks_.freeRoot) {
        hooks_.freeRoot(object);
    }
    object.Root = nullptr;
}

// Moves only owning pointers and counters, none of which can throw, so an
// error elsewhere never leaves the list half shifted.
std::vector<ObjectRecord*> ObjectTable::Unlink(int n) {
    std::vector<ObjectRecord*> moved;
    // The one step here that can throw, so it comes before the first move; the push_backs then
    // never allocate. n must be in use: for 2 of 4 objects this reserves 2 places.
    moved.reserve(static_cast<std::size_t>(objectCount_ - n));
    std::unique_ptr<ObjectRecord> gone = std::move(objects_[n]);
    for (int i = n; i < objectCount_; ++i) {
        objects_[i] = std::move(objects_[i + 1]);
        moved.push_back(objects_[i].get());
    }
    --objectCount_;
    // gone still owns the record here, and destroys it only on return.
    if (LoadTarget == gone.get()) {
        LoadTarget = nullptr;
    }
    return moved;
}

void ObjectTable::RemoveObject(int n) {
    ObjectRecord* object = ObjectAt(n);
    if (object == nullptr) {
        return;
    }
    Notify(object->ThingWindow, kNoticeObjectRemoved, n);
    // The thing may have changed the table while it handled the notice.
    n = NumberOf(object);
    if (n == 0) {
        return;
    }
    RemoveObjectParts(*object);
    n = NumberOf(object);
    if (n == 0) {
        return;
    }
    for (ObjectRecord* m : Unlink(n)) {
        // Removing object 2 of 4 tells the old 3 that it is now 2 and the old 4 that it is now 3.
        // An earlier notice may have removed m, so it is followed only once it has been found in
        // the table.
        const int number = NumberOf(m);
        if (number != 0) {
            Notify(m->ThingWindow, kNoticeObjectAssigned, number);
        }
    }
}

void ObjectTable::RemoveAreaObjects() {
    std::vector<std::int32_t> removedWindows;
    // Counting down is safe against the shifting, which only renumbers objects already visited.
    for (int n = objectCount_; n >= 1; --n) {
        // A notice may have shrunk the table below n meanwhile.
        ObjectRecord* object = ObjectAt(n);
        if (object != nullptr && object->AreaIndex == CurrentArea) {
            // The window is noted before RemoveObject destroys the record that holds it.
            if (object->ThingWindow != 0) {
                removedWindows.push_back(object->ThingWindow);
            }
            RemoveObject(n);
        }
    }
    // A thing that still owns an object elsewhere stays.
    std::vector<std::int32_t> leaving;
    for (const std::int32_t window : removedWindows) {
        // Starts out true for a window already listed, so a thing with several objects here is
        // waited for once.
        bool stays = std::find(leaving.begin(), leaving.end(), window) != leaving.end();
        for (int n = 1; n <= objectCount_ && !stays; ++n) {
            stays = objects_[n]->ThingWindow == window;
        }
        if (!stays) {
            leaving.push_back(window);
        }
    }
    if (hooks_.waitForThingsToGo && !leaving.empty()) {
        hooks_.waitForThingsToGo(leaving, kThingsGoneWaitMs);
    }
}

PartRecord* PartAt(ObjectRecord& object, int n) {
    return n >= 1 && n <= object.PartCount ? object.Parts[n].get() : nullptr;
}

void ResetObject(ObjectRecord& object) {
    object.ThingWindow = 0;
    object.ExchangeMapping.reset();
    PointAtEmptyExchange(object);
    object.AreaIndex = 0;
    object.PartCount = 0;
    object.CommandLine.clear();
    object.CatalogueId.clear();
    object.InstanceId.clear();
}

PartRecord* AddPart(ObjectRecord& object) {
    if (object.PartCount >= kMaxParts) {
        return nullptr;
    }
    auto added = std::make_unique<PartRecord>();
    ResetPart(*added);
    object.Parts[object.PartCount + 1] = std::move(added);
    ++object.PartCount;
    // Later shifts move the owning pointers, not the records, so this pointer stays good until the
    // part is removed, though its number may change.
    return object.Parts[object.PartCount].get();
}

void ResetPart(PartRecord& part) {
    part.Name.clear();
    part.SceneName.clear();
    part.ParentName.clear();
    part.TextureFile.clear();
    part.FormFile.clear();
    part.HintText.clear();
    part.Kind = PartKindNone;
    part.Group = 0;
    part.SceneObject = nullptr;
    part.ConstPos = 0;
    part.Movable = 0;
    part.ButtonPart = 0;
    part.SpinRoll = part.SpinTurn = part.SpinPitch = 0;
    part.DriftX = part.DriftY = part.DriftZ = 0;
}

int PartBySceneName(const ObjectRecord& object, std::string_view sceneName) {
    for (int i = 1; i <= object.PartCount; ++i) {
        if (object.Parts[i] && object.Parts[i]->SceneName == sceneName) {
            return i;
        }
    }
    return 0;
}

// An empty id finds the first object that has none, so callers should rule it out beforehand.
int ObjectByCatalogueId(const ObjectTable& objects, std::string_view id) {
    for (int n = 1; n <= objects.ObjectCount(); ++n) {
        const ObjectRecord* object = objects.ObjectAt(n);
        if (object != nullptr && object->CatalogueId == id) {
            return n;
        }
    }
    return 0;
}

}  // namespace tesmo
