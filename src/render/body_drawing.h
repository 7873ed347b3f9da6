#pragma once

#include "physics/world.h"
#include "render/view.h"

namespace tandem {

struct ImageRegistry;

// Draws one body from its particles in the style its type asks for.
void DrawEntity(Platform& platform, const View& view, ImageRegistry& images, Random& random,
                const Entity& entity);
// The colour named after the first five characters of the type, then the overlay, over the quad.
void DrawColouredQuad(Platform& platform, const View& view, Random& random, const Entity& entity,
                      int overlay);
// Lightning along every outline edge of a shocking player; in water, now and then a bolt away
// from its centre (2D pass).
void DrawShockLightning(Platform& platform, const View& view, const World& world, Random& random,
                        const Entity& entity);

}  // namespace tandem
