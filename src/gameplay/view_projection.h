#pragma once

#include <array>
#include <cstdint>

#include "physics/vec2.h"

namespace tandem {

struct Camera;

// The projection of one frame: the rounded camera position, the zoom, the view centre and the
// screen size.
struct View {
  int32_t camX = 0, camY = 0;
  double z = 0.0;
  Vec2 centre;  // view centre C in view space, whole pixels
  double width = 1280.0, height = 1024.0;
};

// The view of a frame drawn with the rounded camera position (camX, camY) and the zoom z; the
// centre comes from the camera's unrounded position.
View MakeView(const Camera& camera, int32_t camX, int32_t camY, double z);

// The view-space point of an integer world point: the view scales by 1 - z about its centre.
Vec2 ProjectPoint(const View& view, int32_t px, int32_t py);
// Screen position of a world point: rounded, projected, less the camera position.
Vec2 ScreenPosition(const View& view, Vec2 world);

using QuadCorners = std::array<Vec2, 4>;

// The projections of four integer world points, in view space.
QuadCorners ProjectQuad(const View& view, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t x3, int32_t y3, int32_t x4, int32_t y4);
// ProjectQuad of four world points, each rounded to whole pixels first.
QuadCorners ProjectWorldQuad(const View& view, Vec2 a, Vec2 b, Vec2 c, Vec2 d);

double Max(double a, double b);
double Min(double a, double b);

}  // namespace tandem
