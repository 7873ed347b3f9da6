#pragma once

#include "physics/world.h"
#include "render/view.h"

namespace tandem {

class Random;

// One segment of a surface chain, from the node's neighbour `prev` to the node: a water surface
// with its 200-pixel water body below it (with showWater), a 3-pixel surface line (without), or
// the two glowing veils on either side of a portal strand. A node without `prev` draws nothing.
void DrawSurfaceNode(Platform& platform, const View& view, Random& random, int effectBase,
                     const SurfaceNode& node, int showWater);

}  // namespace tandem
