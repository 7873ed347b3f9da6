/*
 * Tests whether a point, or an entity's centre now or one step earlier, lies in a region;
 * comparing the two centre tests shows an entity entering or leaving.
 */
#include "level/region_inside.h"

#include "level/level_objects.h"
#include "physics/world.h"

namespace tandem {

// Half-open, so regions sharing the edge x = 10 never both hold a point on it: it belongs to the
// right one.
bool RegionContains(const Region& region, Vec2 point) {
  return region.minx <= point.x && point.x < region.maxx && region.miny <= point.y &&
         point.y < region.maxy;
}

bool RegionContainsCenter(const Region& region, const Entity& entity) {
  return entity.particleCount > 0 && RegionContains(region, entity.center);
}

bool RegionContainedPreviousCenter(const Region& region, const Entity& entity) {
  Vec2 center;
  return PreviousCenter(entity, center) && RegionContains(region, center);
}

bool PreviousCenter(const Entity& entity, Vec2& center) {
  if (entity.particleCount <= 0) return false;
  Vec2 sum;
  for (int k = 1; k <= entity.particleCount; ++k) sum += entity.P(k)->oldp;
  center = sum / static_cast<double>(entity.particleCount);
  return true;
}

}  // namespace tandem
