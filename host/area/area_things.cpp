/*
 * Walks the object table by number and notifies the thing windows of the objects that belong to
 * one area. Typed text goes to every such object, the settings request just to the first one
 * found.
 */
#include "host/area/area_things.h"

#include <cstdint>

#include "host/scene/table/object_table.h"
#include "shared/protocol/exchange_block.h"
#include "shared/protocol/message_codes.h"
#include "shared/protocol/packed_param.h"

namespace tesmo {

void SendTypedCharacters(ObjectTable& objects, int areaIndex, const QByteArray& typed) {
    for (const char c : typed) {
        // A plain char may be signed; without this step a byte such as 0xE9 could turn negative
        // instead of being sent as 233.
        const auto code = static_cast<std::uint8_t>(c);
        // Object numbers run from 1 up to and including the count, and a number may have no
        // record.
        for (int n = 1; n <= objects.ObjectCount(); ++n) {
            const ObjectRecord* object = objects.ObjectAt(n);
            if (object != nullptr && object->AreaIndex == areaIndex) {
                objects.Notify(object->ThingWindow,
                               protocol::CodeValue(protocol::HostNotice::KeyTyped),
                               protocol::PackParam(static_cast<std::uint32_t>(n), code));
            }
        }
    }
}

bool AskThingForSettings(ObjectTable& objects, int areaIndex) {
    for (int n = 1; n <= objects.ObjectCount(); ++n) {
        ObjectRecord* object = objects.ObjectAt(n);
        if (object == nullptr || object->AreaIndex != areaIndex) {
            continue;
        }
        objects.Notify(
            object->ThingWindow, protocol::CodeValue(protocol::HostNotice::SettingsRequested),
            protocol::PackParam(static_cast<std::uint32_t>(n), 1), [object] {
                if (object->ExchangeSize >= protocol::kExchangeBlockSize) {
                    protocol::WriteCText(
                        protocol::BlockAt(reinterpret_cast<std::uint8_t*>(object->ExchangeView)),
                        "");
                }
            });
        // True means that an object was found and asked, not that its thing showed a page.
        return true;
    }
    return false;
}

}  // namespace tesmo
