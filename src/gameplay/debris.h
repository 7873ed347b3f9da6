#pragma once

#include <cstdint>

namespace tandem {

struct EffectState;
class Random;

// Up to 10 metal shards fly from (x, y) in random directions, each trailing dust for 30 frames;
// nothing while more than 200 effects are on screen.
void ThrowDebris(EffectState& state, Random& random, int32_t x, int32_t y, int32_t count);

}  // namespace tandem
