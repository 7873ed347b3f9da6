/*
 * Draws one segment of a surface chain in one of three forms, tried in this order: a translucent
 * water body, a pair of glowing portal veils, or an opaque line. World points are projected before
 * they are drawn, and the image follows from the node's name except for the veils, which use fixed
 * effect images.
 */
#include "render/surface_drawing.h"

#include "render/draw_primitives.h"
#include "render/image_registry.h"

namespace tandem {

namespace {

constexpr double kWaterBodyDepth = 200.0;
constexpr double kPortalVeil = 100.0;
constexpr int kPortalFrontImage = 19;  // effect images, from effectBase
constexpr int kPortalBackImage = 18;

QuadCorners Shifted(QuadCorners quad, Vec2 by) {
  for (Vec2& corner : quad) corner += by;
  return quad;
}

}  // namespace

void DrawSurfaceNode(Platform& platform, const View& view, Random& random, int effectBase,
                     const SurfaceNode& node, int showWater) {
  if (node.prev == nullptr) return;
  const SurfaceNode& q = *node.prev;
  const Vec2 d = node.dir;
  const int image = ColorImage(node.name, random);
  if (node.active == 1 && showWater == 1) {
    // The deep edge is built from rest and the surface edge from pos, so a displaced node bends
    // the surface while the bottom stays level.
    DrawProjectedQuad(platform, view, image,
                      ProjectWorldQuad(view, node.rest + d * kWaterBodyDepth,
                                       q.rest + d * kWaterBodyDepth, q.pos, node.pos),
                      100);
    return;
  }
  if (node.name == "portal") {
    // The blend mode stays set on the platform, so it must go back to normal before returning or
    // later drawing would be additive too.
    platform.SetBlendMode(BlendMode::kAdditive);
    DrawProjectedQuad(platform, view, effectBase + kPortalFrontImage,
                      ProjectWorldQuad(view, node.rest + d * kPortalVeil, node.pos, q.pos,
                                       q.rest + d * kPortalVeil),
                      100);
    // Moves the second veil by whole pixels after projection: a direction of (0.6, 0.8) shifts it
    // by (1, 1).
    const Vec2 shift{RoundEven(d.x), RoundEven(d.y)};
    DrawProjectedQuad(platform, view, effectBase + kPortalBackImage,
                      Shifted(ProjectWorldQuad(view, q.rest - d * kPortalVeil, q.pos, node.pos,
                                               node.rest - d * kPortalVeil),
                              shift),
                      100);
    platform.SetBlendMode(BlendMode::kNormal);
    return;
  }
  const Vec2 a = ScreenPosition(view, node.pos);
  const Vec2 b = ScreenPosition(view, q.pos);
  DrawThickLine(platform, RoundToInt(a.x), RoundToInt(a.y), RoundToInt(b.x), RoundToInt(b.y), 3.0f,
                image, 255);
}

}  // namespace tandem
