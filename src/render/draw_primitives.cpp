/*
 * Holds small drawing helpers that work directly in screen coordinates, with no view or camera
 * involved. The lines build their geometry from two end points, one as a stretched image and one
 * as a chain of plain segments, while the cursor is placed from the platform's mouse position.
 */
#include "render/draw_primitives.h"

#include <algorithm>
#include <cmath>

#include "physics/vec2.h"
#include "physics/world.h"

namespace tandem {

void DrawThickLine(Platform& platform, int32_t x1, int32_t y1, int32_t x2, int32_t y2, float width,
                   int image, int alpha) {
  const double w = std::ceil(static_cast<double>(width));
  const Vec2 a{static_cast<double>(x1), static_cast<double>(y1)};
  const Vec2 b{static_cast<double>(x2), static_cast<double>(y2)};
  // n is half the width across the line and m the same length along it, pointing back from b. From
  // (0,0) to (10,0) with width 4, n is (0,2) and m is (-2,0), so the band runs from x = -2 to 12.
  const Vec2 n = Normalize({a.y - b.y, b.x - a.x}) * (w / 2.0);
  const Vec2 m{-n.y, n.x};
  const Vec2 quad[4] = {a + n + m, a - n + m, b - n - m, b + n - m};
  ScreenPoint corners[4];
  for (int k = 0; k < 4; ++k) {
    corners[k] = {static_cast<float>(quad[k].x), static_cast<float>(quad[k].y)};
  }
  platform.DrawImageQuad(image, corners, alpha);
}

void DrawJaggedLine(Platform& platform, Random& random, double x1, double y1, double x2, double y2,
                    int points, int red, int green, int blue) {
  const int b = random(125);
  // One corner cannot make a segment, and the spacing would divide by zero.
  if (points < 2) return;
  const auto fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
  const auto fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
  float px = 0.0f, py = 0.0f;
  // One shared b brightens all three channels: a red of 100 becomes 50 + b. The clamp keeps larger
  // arguments within a byte.
  const Color colour{static_cast<uint8_t>(std::clamp(red / 2 + b, 0, 255)),
                     static_cast<uint8_t>(std::clamp(green / 2 + b, 0, 255)),
                     static_cast<uint8_t>(std::clamp(blue / 2 + b, 0, 255))};
  for (int i = 0; i < points; ++i) {
    // Four points give t = 0, 1/3, 2/3 and 1, hence three segments. The two end points are shifted
    // as well.
    const float t = static_cast<float>(i) / static_cast<float>(points - 1);
    const float x = fx1 + t * (fx2 - fx1) + static_cast<float>(random(10) - 5);
    const float y = fy1 + t * (fy2 - fy1) + static_cast<float>(random(10) - 5);
    if (i > 0) {
      platform.DrawLine(RoundToInt(px), RoundToInt(py), RoundToInt(x), RoundToInt(y), colour);
    }
    px = x;
    py = y;
  }
}

void DrawCursor(Platform& platform) {
  constexpr Color kCursor{255, 100, 255};
  const int mx = platform.MouseX();
  const int my = platform.MouseY();
  platform.DrawBox(mx - 2, my - 2, 5, 5, kCursor, false);
  platform.DrawBox(mx - 3, my - 3, 7, 7, kCursor, false);
}

}  // namespace tandem
