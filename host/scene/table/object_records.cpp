#include "host/scene/table/object_records.h"

namespace tesmo {

namespace {
// The empty text an unmapped exchange view points at. Writers check
// ExchangeSize first, so it stays empty.
char emptyExchange[1] = {0};
}  // namespace

ObjectRecord::ObjectRecord() {
    PointAtEmptyExchange(*this);
}

void PointAtEmptyExchange(ObjectRecord& object) {
    emptyExchange[0] = 0;
    object.ExchangeView = emptyExchange;
    object.ExchangeSize = 0;
    object.ExchangeTurnWord = nullptr;
}

}  // namespace tesmo
