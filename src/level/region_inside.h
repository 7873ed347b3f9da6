#pragma once

#include "physics/vec2.h"

namespace tandem {

struct Entity;
struct Region;

// Whether a point lies inside a region: minx <= x < maxx, miny <= y < maxy.
bool RegionContains(const Region& region, Vec2 point);

// Whether the entity's centre lies inside a region now. An entity without registered particles
// has no centre and is never inside.
bool RegionContainsCenter(const Region& region, const Entity& entity);

// Whether the mean of the entity's particles' previous positions, where its centre was one step
// earlier, lies inside a region; never for an entity without registered particles.
bool RegionContainedPreviousCenter(const Region& region, const Entity& entity);
// That previous centre; false (and center untouched) for an entity without registered particles.
bool PreviousCenter(const Entity& entity, Vec2& center);

}  // namespace tandem
