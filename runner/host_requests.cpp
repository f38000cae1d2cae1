/*
 * Converts a colour once to the host's numeric form and sends it as two separate synchronous
 * requests under the link's object number.
 */
#include "runner/host_requests.h"

#include "shared/protocol/block_layouts.h"

namespace tesmo::runner {

void ThingLink::SetPartColour(std::int32_t part, std::int32_t colour) {
    const float value = protocol::ValueFromColour(colour);
    host_.SetNumber(object_, part, protocol::PropertyCode::FrontAmbient, value);
    host_.SetNumber(object_, part, protocol::PropertyCode::FrontDiffuse, value);
}

}  // namespace tesmo::runner
