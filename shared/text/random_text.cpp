/*
 * Builds texts one letter at a time: both generators hand an alphabet to one shared picker, which
 * advances the caller's engine.
 */
#include "shared/text/random_text.h"

#include <chrono>
#include <string_view>

namespace tesmo {

namespace {

char PickFrom(RandomSource& random, std::string_view letters) {
    // Both bounds are inclusive, hence the - 1; letters must not be empty, or the subtraction
    // wraps around.
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    return letters[pick(random)];
}

}  // namespace

RandomSource FreshRandomSource() {
    std::random_device device;
    std::seed_seq seed{
        device(), device(),
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    return RandomSource(seed);
}

std::string RandomLetters(RandomSource& random, int count) {
    std::string out;
    // A count of zero or less skips the loop and gives an empty text.
    for (int i = 0; i < count; ++i) {
        out += PickFrom(random, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }
    return out;
}

std::string RandomSyllables(RandomSource& random, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += PickFrom(random, i % 2 == 0 ? "BCDFGHJKLMNPQRSTVWXYZ" : "AEIOU");
    }
    return out;
}

}  // namespace tesmo
