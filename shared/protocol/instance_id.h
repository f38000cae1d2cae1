#pragma once
// The registration rule that gives a thing its instance id: an id named on the
// runner's command line after "/#", or a fresh random one.

#include <string>
#include <string_view>

#include "shared/text/random_text.h"

namespace tesmo::protocol {

// Length of a randomly drawn instance id.
inline constexpr std::size_t kRandomInstanceIdLength = 10;
// Characters a random instance id is drawn from.
inline constexpr std::string_view kInstanceIdAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// What the host keeps of a registration's command line.
struct Registration {
    std::string instanceId;
    std::string commandLine;

    friend bool operator==(const Registration&, const Registration&) = default;
};

// Splits the instance id off a registration's command line. At the first "/#"
// those two characters are removed, and the digits and capitals A-Z right after
// them are moved into the id; the first other character ends it and stays in
// the command line. An empty id (no "/#", or nothing valid after it) becomes
// kRandomInstanceIdLength characters drawn from kInstanceIdAlphabet with random.
// Every "?" left in the command line becomes a blank.
Registration SplitInstanceId(std::string_view commandLine, RandomSource& random);

}  // namespace tesmo::protocol
