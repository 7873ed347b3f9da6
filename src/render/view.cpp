/*
 * Subtracts the camera from projected corners and hands them to the platform as one quad.
 */
#include "render/view.h"

namespace tandem {

void DrawProjectedQuad(Platform& platform, const View& view, int image, const QuadCorners& quad,
                       int alpha, bool reversed) {
  static constexpr int kForward[4] = {0, 1, 2, 3};
  // This is the same outline walked the other way round, so the winding flips without crossing the
  // edges.
  static constexpr int kReversed[4] = {1, 0, 3, 2};
  const int* order = reversed ? kReversed : kForward;
  ScreenPoint corners[4];
  for (int k = 0; k < 4; ++k) {
    const Vec2 p = quad[order[k]];
    corners[k] = {static_cast<float>(p.x - view.camX), static_cast<float>(p.y - view.camY)};
  }
  platform.DrawImageQuad(image, corners, alpha);
}

}  // namespace tandem
