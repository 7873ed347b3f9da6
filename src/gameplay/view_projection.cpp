/*
 * Maps world points to a frame's view space and screen; MakeView fixes the values of the frame and
 * the projecting functions only read them.
 */
#include "gameplay/view_projection.h"

#include "gameplay/camera.h"

namespace tandem {

View MakeView(const Camera& camera, int32_t camX, int32_t camY, double z) {
  View view;
  view.camX = camX;
  view.camY = camY;
  view.z = z;
  view.centre = {RoundEven(camera.cameraPos.x + camera.screenWidth / 2.0),
                 RoundEven(camera.cameraPos.y + camera.screenHeight / 2.0)};
  view.width = camera.screenWidth;
  view.height = camera.screenHeight;
  return view;
}

Vec2 ProjectPoint(const View& view, int32_t px, int32_t py) {
  const double x = px;
  const double y = py;
  // With z 0.25 and the centre at 100, x 20 becomes 20 + 0.25 * 80 = 40; z 0 changes nothing and z
  // 1 puts every point on the centre.
  return {x + view.z * (view.centre.x - x), y + view.z * (view.centre.y - y)};
}

Vec2 ScreenPosition(const View& view, Vec2 world) {
  const Vec2 p = ProjectPoint(view, RoundToInt(world.x), RoundToInt(world.y));
  return {p.x - view.camX, p.y - view.camY};
}

QuadCorners ProjectQuad(const View& view, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
  // The camera offset is still in these corners; ScreenPosition is the one that takes it off.
  return {ProjectPoint(view, x1, y1), ProjectPoint(view, x2, y2), ProjectPoint(view, x3, y3),
          ProjectPoint(view, x4, y4)};
}

QuadCorners ProjectWorldQuad(const View& view, Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  return ProjectQuad(view, RoundToInt(a.x), RoundToInt(a.y), RoundToInt(b.x), RoundToInt(b.y),
                     RoundToInt(c.x), RoundToInt(c.y), RoundToInt(d.x), RoundToInt(d.y));
}

// When the values are equal or either is NaN, b comes back.
double Max(double a, double b) { return a > b ? a : b; }
double Min(double a, double b) { return a < b ? a : b; }

}  // namespace tandem
