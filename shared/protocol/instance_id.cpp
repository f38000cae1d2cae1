/*
 * Cuts the instance id out of a copy of the command line, draws a random one when the cut yields
 * nothing, and blanks the question marks last.
 */
#include "shared/protocol/instance_id.h"

#include <algorithm>
#include <random>

namespace tesmo::protocol {

namespace {

constexpr std::string_view kIdMarker = "/#";

bool IsIdCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

std::string RandomInstanceId(RandomSource& random) {
    // Both bounds are inclusive, so the upper one is size() - 1; size() itself could index past
    // the alphabet.
    std::uniform_int_distribution<std::size_t> pick(0, kInstanceIdAlphabet.size() - 1);
    std::string id;
    for (std::size_t i = 0; i < kRandomInstanceIdLength; ++i) {
        id += kInstanceIdAlphabet[pick(random)];
    }
    return id;
}

}  // namespace

Registration SplitInstanceId(std::string_view commandLine, RandomSource& random) {
    Registration result;
    result.commandLine = std::string(commandLine);
    const std::size_t marker = result.commandLine.find(kIdMarker);
    if (marker != std::string::npos) {
        std::size_t end = marker + kIdMarker.size();
        while (end < result.commandLine.size() && IsIdCharacter(result.commandLine[end])) {
            ++end;
        }
        const std::size_t idStart = marker + kIdMarker.size();
        // The id is copied out before the erase, which shifts these positions. "run /#AB1 x?y"
        // gives "AB1" and ends as "run", two blanks, "x y".
        result.instanceId = result.commandLine.substr(idStart, end - idStart);
        result.commandLine.erase(marker, end - marker);
    }
    // Also true for "/#abc": the marker is already gone and "abc" stays in the command line.
    if (result.instanceId.empty()) {
        result.instanceId = RandomInstanceId(random);
    }
    std::replace(result.commandLine.begin(), result.commandLine.end(), '?', ' ');
    return result;
}

}  // namespace tesmo::protocol
