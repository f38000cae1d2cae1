/*
 * Ties an object record to a shared block, or leaves it on the empty text when the block does not
 * open.
 */
#include "host/protocol/exchange_mapping.h"

#include <memory>

#include "host/scene/table/object_records.h"
#include "platform/shared_block.h"
#include "shared/protocol/exchange_block.h"

namespace tesmo {

bool MapExchangeBlock(ObjectRecord& object, std::int32_t thingWindow) {
    // The old block and the view of it are given up before the open can fail, so a failure leaves
    // no view into the old block.
    object.ExchangeMapping.reset();
    PointAtEmptyExchange(object);
    const std::shared_ptr<platform::SharedBlock> block = platform::SharedBlock::Open(thingWindow);
    if (!block) {
        return false;
    }
    object.ExchangeView = reinterpret_cast<char*>(block->Data());
    object.ExchangeSize = protocol::kExchangeBlockSize;
    object.ExchangeTurnWord = block->TurnWord();
    // The record's shared ownership keeps the block alive for as long as ExchangeView points into
    // it.
    object.ExchangeMapping = std::move(block);
    return true;
}

std::uint8_t* ExchangeBytes(ObjectRecord& object) {
    if (object.ExchangeSize < protocol::kExchangeBlockSize) {
        return nullptr;
    }
    return reinterpret_cast<std::uint8_t*>(object.ExchangeView);
}

}  // namespace tesmo
