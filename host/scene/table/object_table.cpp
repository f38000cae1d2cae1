#include "host/scene/table/object_table.h"

#include <utility>
#include <vector>

namespace tesmo {

namespace {

// Current number of the record, or 0 when it is no longer in the table. Notices
// are synchronous and a thing may change the table while one is handled, so
// positions are looked up again after every send.
int NumberOf(const TPredmetType* object) {
    HostTables& t = Tables();
    for (int i = 1; i <= t.ObjectCount; ++i) {
        if (t.Objects[i].get() == object) {
            return i;
        }
    }
    return 0;
}

void SendNotice(std::int32_t window, std::int32_t code, std::int32_t lParam) {
    if (Hooks().sendNotice) {
        Hooks().sendNotice(window, code, lParam);
    }
}

}  // namespace

HostTables& Tables() {
    static HostTables tables;
    return tables;
}

TableHooks& Hooks() {
    static TableHooks hooks;
    return hooks;
}

void ResetTables() {
    HostTables& t = Tables();
    for (auto& slot : t.Objects) {
        slot.reset();
    }
    t.ObjectCount = 0;
    t.AreaCount = 0;
    t.CurrentArea = 0;
    t.LoadTarget = nullptr;
    t.LoadArea = 0;
    Hooks() = TableHooks{};
}

TPredmetType* ObjectAt(int n) {
    HostTables& t = Tables();
    return n >= 1 && n <= t.ObjectCount ? t.Objects[n].get() : nullptr;
}

obtip* PartAt(TPredmetType& object, int n) {
    return n >= 1 && n <= object.PartCount ? object.Parts[n].get() : nullptr;
}

TPredmetType* AddObject() {
    HostTables& t = Tables();
    if (t.ObjectCount >= kMaxObjects) {
        return nullptr;
    }
    ++t.ObjectCount;
    t.Objects[t.ObjectCount] = std::make_unique<TPredmetType>();
    ResetObject(*t.Objects[t.ObjectCount]);
    return t.Objects[t.ObjectCount].get();
}

void ResetObject(TPredmetType& object) {
    object.ThingWindow = 0;
    object.ExchangeMapping.reset();
    PointAtEmptyExchange(object);
    object.AreaIndex = 0;
    object.PartCount = 0;
    object.CommandLine.clear();
    object.CatalogueId.clear();
    object.InstanceId.clear();
}

obtip* AddPart(TPredmetType& object) {
    if (object.PartCount >= kMaxParts) {
        return nullptr;
    }
    ++object.PartCount;
    object.Parts[object.PartCount] = std::make_unique<obtip>();
    ResetPart(*object.Parts[object.PartCount]);
    return object.Parts[object.PartCount].get();
}

void ResetPart(obtip& part) {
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

int PartBySceneName(const TPredmetType& object, std::string_view sceneName) {
    for (int i = 1; i <= object.PartCount; ++i) {
        if (object.Parts[i] && object.Parts[i]->SceneName == sceneName) {
            return i;
        }
    }
    return 0;
}

void RemovePart(TPredmetType& object, int n) {
    if (n < 1 || n > object.PartCount) {
        return;
    }
    if (Hooks().freePartScene && object.Parts[n]) {
        Hooks().freePartScene(object, *object.Parts[n]);
    }
    std::unique_ptr<obtip> gone = std::move(object.Parts[n]);
    for (int i = n; i < object.PartCount; ++i) {
        object.Parts[i] = std::move(object.Parts[i + 1]);
    }
    --object.PartCount;
}

void RemoveObjectParts(TPredmetType& object) {
    for (int n = object.PartCount; n >= 1; --n) {
        RemovePart(object, n);
    }
    if (Hooks().freeRoot) {
        Hooks().freeRoot(object);
    }
    object.Root = nullptr;
}

void RemoveObject(int n) {
    TPredmetType* object = ObjectAt(n);
    if (object == nullptr) {
        return;
    }
    SendNotice(object->ThingWindow, kNoticeObjectRemoved, n);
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

    HostTables& t = Tables();
    std::unique_ptr<TPredmetType> gone = std::move(t.Objects[n]);
    std::vector<TPredmetType*> moved;
    for (int i = n; i < t.ObjectCount; ++i) {
        t.Objects[i] = std::move(t.Objects[i + 1]);
        moved.push_back(t.Objects[i].get());
    }
    --t.ObjectCount;
    if (t.LoadTarget == gone.get()) {
        t.LoadTarget = nullptr;
    }

    for (TPredmetType* m : moved) {
        const int number = NumberOf(m);
        if (number != 0) {
            SendNotice(m->ThingWindow, kNoticeObjectAssigned, number);
        }
    }
}

void RemoveAreaObjects() {
    HostTables& t = Tables();
    for (int n = t.ObjectCount; n >= 1; --n) {
        // A notice may have shrunk the table below n meanwhile.
        TPredmetType* object = ObjectAt(n);
        if (object != nullptr && object->AreaIndex == t.CurrentArea) {
            RemoveObject(n);
        }
    }
    if (Hooks().waitServingMessages) {
        Hooks().waitServingMessages(1000);
    }
}

}  // namespace tesmo
