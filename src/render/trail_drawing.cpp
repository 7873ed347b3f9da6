/*
 * Draws each trail as a chain of thick lines whose opacity falls along the list and whose width
 * shrinks as view.z grows.
 */
#include "render/trail_drawing.h"

#include "gameplay/trails.h"
#include "render/draw_primitives.h"

namespace tandem {

namespace {

void DrawTrail(Platform& platform, const View& view, const Trail& trail) {
  const int n = trail.pointCount;
  const auto width = static_cast<float>(trail.width * (1.0 - view.z));
  // With n = 10 the segments 2 to 8 are drawn, with alpha from 204 down to 51. Fewer than 4 points
  // draw nothing.
  for (int i = 2; i <= n - 2; ++i) {
    const TrailPoint& from = trail.Point(i);
    const TrailPoint& to = trail.Point(i + 1);
    const Vec2 a = ScreenPosition(view, {from.x, from.y});
    const Vec2 b = ScreenPosition(view, {to.x, to.y});
    DrawThickLine(platform, RoundToInt(a.x), RoundToInt(a.y), RoundToInt(b.x), RoundToInt(b.y),
                  width, trail.image, (n - i) * 255 / n);
  }
}

}  // namespace

void DrawTrails(Platform& platform, const View& view, const TrailList& trails) {
  for (const Trail& trail : trails) DrawTrail(platform, view, trail);
}

}  // namespace tandem
