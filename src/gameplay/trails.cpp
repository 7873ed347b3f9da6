/*
 * Keeps ribbons of past positions behind followed points. CreateTrail stores the anchor's handle,
 * and AgeTrails resolves it on each call, either to feed AgeTrail or to drop the trail.
 */
#include "gameplay/trails.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tandem {

bool CreateTrail(TrailList& trails, const FollowedPosition& anchor, int32_t pointCount,
                 int32_t width, int32_t image) {
  Trail trail;
  trail.pointCount = static_cast<int16_t>(std::clamp<int32_t>(pointCount, 0, kMaxTrailPoints));
  trail.width = static_cast<int16_t>(std::clamp<int32_t>(width, INT16_MIN, INT16_MAX));
  trail.image = image;
  trail.anchor = anchor.handle;
  const TrailPoint start{static_cast<float>(anchor.now.x), static_cast<float>(anchor.now.y)};
  for (int k = 1; k <= trail.pointCount; ++k) trail.Point(k) = start;
  return trails.Append(trail);
}

void AgeTrail(Trail& trail, Vec2 anchorNow) {
  const int n = trail.pointCount;
  if (n < 3) return;
  // Runs from the tail forward so each point still reads its neighbour's old value: with 5 points,
  // 4 takes 3, 3 takes 2, then 2 takes the anchor.
  for (int k = n - 1; k >= 3; --k) trail.Point(k) = trail.Point(k - 1);
  trail.Point(2) = {static_cast<float>(anchorNow.x), static_cast<float>(anchorNow.y)};
}

void AgeTrails(TrailList& trails, const PositionSources& sources) {
  std::vector<char> gone(trails.Size(), 0);
  for (size_t k = 0; k < trails.Size(); ++k) {
    const std::optional<Vec2> anchor = ResolvePosition(sources, trails[k].anchor);
    if (anchor) {
      AgeTrail(trails[k], *anchor);
    } else {
      gone[k] = 1;
    }
  }
  size_t index = 0;
  // The counter needs RemoveIf to visit the trails once each in index order.
  trails.RemoveIf([&](const Trail&) { return gone[index++] != 0; });
}

}  // namespace tandem
