/*
 * Joins the shared block's prefix and a window handle into its name.
 */
#include "shared/protocol/endpoint_names.h"

namespace tesmo::protocol {

std::string ExchangeBlockName(std::int32_t windowHandle) {
    return std::string(kExchangeBlockPrefix) + std::to_string(windowHandle);
}

}  // namespace tesmo::protocol
