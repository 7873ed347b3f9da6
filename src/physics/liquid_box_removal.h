#pragma once

#include <cstdint>

#include "physics/world.h"

namespace tandem {

// Removes liquid box n (1-based): the boxes after it move down one slot. An n outside
// 1..liquidBoxCount removes nothing.
void RemoveLiquidBox(World& world, int32_t n);

}  // namespace tandem
