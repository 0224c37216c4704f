/*
 * Draws advance and seeding resets the C library's single hidden state, shared process-wide.
 */
#include "engine/core/CCRandom.h"

#include <cstdlib>

namespace engine {

void ccRandomSeed(uint32_t seed) { std::srand(seed); }

int ccRandom() { return std::rand(); }

float ccRandomMinus1To1() {
    return static_cast<float>(static_cast<double>(std::rand()) / 2147483648.0 * 2.0 - 1.0);
}

} // namespace engine
