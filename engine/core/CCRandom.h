// The process's one random generator: the C library's rand(), seeded once at start-up with the
// time or with --seed. Engine code draws through here so that a test can seed it and replay.
#pragma once
#include <cstdint>

namespace engine {

void ccRandomSeed(uint32_t seed);
// A whole number in [0, RAND_MAX].
int ccRandom();
// A new number in [-1, 1): rand() / 2^31 * 2 - 1.
float ccRandomMinus1To1();

} // namespace engine
