#pragma once
// Mapping a thing's exchange block into an object record.

#include <cstdint>

namespace tesmo {

struct ObjectRecord;

// Maps the block of the thing whose window handle is thingWindow into the
// record (ExchangeMapping, ExchangeView, ExchangeSize). False, with the record
// left pointing at the empty text, when the block cannot be opened: the object
// then has no usable block and commands that need one are skipped.
bool MapExchangeBlock(ObjectRecord& object, std::int32_t thingWindow);

// The mapped block of the record, or nullptr when none is mapped.
std::uint8_t* ExchangeBytes(ObjectRecord& object);

}  // namespace tesmo
