#pragma once
// Random letters for unique names and instance ids. The random source is the
// caller's: each program (and each test) owns its engine, so nothing here
// keeps state between callers.

#include <random>
#include <string>

namespace tesmo {

// The engine every random text is drawn from.
using RandomSource = std::mt19937;

// A source seeded from the clock and the system's entropy, so two sources
// made in the same instant still differ.
RandomSource FreshRandomSource();

// count letters drawn uniformly from "A" to "Z".
std::string RandomLetters(RandomSource& random, int count);

// count letters alternating consonant, vowel, consonant, ... ("BA", "KOR").
std::string RandomSyllables(RandomSource& random, int count);

}  // namespace tesmo
