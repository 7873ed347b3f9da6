#pragma once

#include "physics/world.h"
#include "render/view.h"

namespace tandem {

// Every liquid particle as its image, four radii wide: water, poison and blood glow additively
// first, then fish are drawn opaque over them. Other kinds are not drawn.
void DrawLiquidBoxes(Platform& platform, const View& view, const World& world);

}  // namespace tandem
